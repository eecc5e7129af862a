/*
 * Hooks two points of the base enemy's death: OnDeath spawns the shine, and OnDeathDisable fires
 * the ring in hard mode. Both let the base step run first.
 */
#include "game/combat/EnemyTobbin.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"

namespace game {

void EnemyTobbin::DeclareFields(engine::ComponentFields<EnemyTobbin>& fields) {
    fields.Field("m_deathShine", &EnemyTobbin::m_deathShine, PoolName)
        .Field("m_ringProjectile", &EnemyTobbin::m_ringProjectile, PoolName)
        .Field("m_ringShots", &EnemyTobbin::m_ringShots)
        .Field("m_ringShotSpeed", &EnemyTobbin::m_ringShotSpeed);
}

void EnemyTobbin::OnDeath() {
    Enemy::OnDeath();
    SpawnPooled(GetWorld(), m_deathShine, BodyPosition());
}

void EnemyTobbin::OnDeathDisable() {
    Enemy::OnDeathDisable();
    if (HardMode()) {
        // One random angle turns the whole ring, so its gaps move from death to death; 15 shots
        // leave 24 degrees between neighbours.
        ShootRing(m_ringProjectile, BodyPosition(), m_ringShots, GetWorld().GetRandom().Range(0.0f, 360.0f),
                  m_ringShotSpeed);
    }
}

} // namespace game
