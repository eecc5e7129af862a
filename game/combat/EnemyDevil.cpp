/*
 * Aims one shot at the player with a random error, at a speed that hard mode scales.
 */
#include "game/combat/EnemyDevil.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void EnemyDevil::DeclareFields(engine::ComponentFields<EnemyDevil>& fields) {
    fields.Field("m_spread", &EnemyDevil::m_spread);
}

void EnemyDevil::FirePattern(engine::Vec3 source) {
    // With m_spread 5 and the player at 90 degrees, the shot leaves between 87.5 and 92.5.
    m_aimAngle = AngleToPlayer(source.XY()) + GetWorld().GetRandom().Range(-0.5f * m_spread, 0.5f * m_spread);
    Shoot(m_projectile, source, m_aimAngle, m_projectileSpeedMult * m_projectileSpeed);
}

} // namespace game
