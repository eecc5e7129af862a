/*
 * Remembers hit entities by identity, through refs searched one by one, and works out the point a
 * hit comes from. Add does not look for duplicates, so callers ask Contains first.
 */
#include "game/combat/HitLedger.h"

#include "engine/core/SceneObject.h"
#include "game/combat/DamageableEntity.h"

#include <algorithm>

namespace game {

bool HitLedger::Contains(const DamageableEntity& entity) const {
    if (!m_entities) {
        return false;
    }
    return std::any_of(m_entities->begin(), m_entities->end(),
                       [&](const engine::Ref<DamageableEntity>& hit) { return hit.Get() == &entity; });
}

void HitLedger::Add(DamageableEntity& entity) {
    if (!m_entities) {
        m_entities = std::make_unique<std::vector<engine::Ref<DamageableEntity>>>();
    }
    m_entities->emplace_back(&entity);
}

engine::Vec2 HitSource(bool alignWithDirection, engine::Vec2 own, engine::Vec2 velocity,
                       const DamageableEntity& entity) {
    // Aligned, an entity at (5, 2) hit by velocity (10, 0) gets the source (4, 2), however far off
    // centre the shot was.
    return alignWithDirection ? entity.BodyPosition() - velocity.Normalized() : own;
}

} // namespace game
