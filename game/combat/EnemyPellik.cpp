#include "game/combat/EnemyPellik.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void EnemyPellik::DeclareFields(engine::ComponentFields<EnemyPellik>& fields) {
    fields.Field("m_intervalAngle", &EnemyPellik::m_intervalAngle)
        .Field("m_intervalAngleHardModeMult", &EnemyPellik::m_intervalAngleHardModeMult);
}

void EnemyPellik::OnEnable() {
    Enemy::OnEnable();
    engine::Random& random = GetWorld().GetRandom();
    m_clockwise = random.Range(0, 2) > 0;
    m_aimAngle = random.Range(0.0f, 360.0f);
}

void EnemyPellik::FirePattern(engine::Vec3 source) {
    // The stream speeds up with the fire rate in hard mode, not with the projectile-speed multiplier.
    Shoot(m_projectile, source, m_aimAngle, m_fireRateMult * m_projectileSpeed);
    m_aimAngle += (m_clockwise ? -1.0f : 1.0f) * m_intervalAngle * m_intervalAngleHardModeMult;
}

} // namespace game
