#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace game {

class DamageableEntity;

// The entities a shot or an area effect has damaged since it last forgot them, so that each is hit
// at most once meanwhile. Kept for the object's whole pooled life: forgetting keeps the storage. Most
// shots never pierce, so the list is only made by the first entity added.
class HitLedger {
public:
    bool Contains(const DamageableEntity& entity) const;
    void Add(DamageableEntity& entity);
    void Clear() {
        if (m_entities) {
            m_entities->clear();
        }
    }
    size_t Size() const { return m_entities ? m_entities->size() : 0; }

private:
    std::unique_ptr<std::vector<engine::Ref<DamageableEntity>>> m_entities;
};

// The point a hit on entity comes from: the hitter's own position, or, aligned with its direction,
// one unit behind the entity on the line of velocity, so that the entity is pushed straight along it.
engine::Vec2 HitSource(bool alignWithDirection, engine::Vec2 own, engine::Vec2 velocity,
                       const DamageableEntity& entity);

} // namespace game
