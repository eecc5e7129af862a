#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

#include <cstddef>
#include <vector>

namespace game {

class DamageableEntity;

// The entities a shot or an area effect has damaged since it last forgot them, so that each is hit
// at most once meanwhile. Kept for the object's whole pooled life: forgetting keeps the storage.
class HitLedger {
public:
    bool Contains(const DamageableEntity& entity) const;
    void Add(DamageableEntity& entity);
    void Clear() { m_entities.clear(); }
    size_t Size() const { return m_entities.size(); }

private:
    std::vector<engine::Ref<DamageableEntity>> m_entities;
};

// The point a hit on entity comes from: the hitter's own position, or, aligned with its direction,
// one unit behind the entity on the line of velocity, so that the entity is pushed straight along it.
engine::Vec2 HitSource(bool alignWithDirection, engine::Vec2 own, engine::Vec2 velocity,
                       const DamageableEntity& entity);

} // namespace game
