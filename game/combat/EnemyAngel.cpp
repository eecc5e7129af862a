#include "game/combat/EnemyAngel.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>

namespace game {

void EnemyAngel::DeclareFields(engine::ComponentFields<EnemyAngel>& fields) {
    fields.Field("m_spread", &EnemyAngel::m_spread)
        .Field("m_projectileAmount", &EnemyAngel::m_projectileAmount, engine::InRange<0, 1000>)
        .Field("m_projectileAmountHard", &EnemyAngel::m_projectileAmountHard, engine::InRange<0, 1000>);
}

void EnemyAngel::FirePattern(engine::Vec3 source) {
    const int32_t amount = HardMode() ? m_projectileAmountHard : m_projectileAmount;
    // From one edge of the fan to the other; a single shot goes at the first edge. The fan keeps
    // the projectile's own speed in hard mode: the extra shots are the harder part.
    m_aimAngle = AngleToPlayer(source.XY()) - 0.5f * m_spread;
    for (int32_t i = 0; i < amount; ++i) {
        Shoot(m_projectile, source, m_aimAngle, m_projectileSpeed);
        m_aimAngle += m_spread / static_cast<float>(std::max(amount - 1, 1));
    }
}

} // namespace game
