#pragma once

#include "game/combat/Enemy.h"

namespace game {

// Fires a fan of shots aimed at the player: m_projectileAmount shots (m_projectileAmountHard in hard
// mode) spread evenly over m_spread degrees centred on the player.
class EnemyAngel : public Enemy {
public:
    float m_spread = 120.0f;
    int32_t m_projectileAmount = 5;
    int32_t m_projectileAmountHard = 7;

    EnemyAngel() { m_firesPattern = true; }

    static void DeclareFields(engine::ComponentFields<EnemyAngel>& fields);

protected:
    void FirePattern(engine::Vec3 source) override;
};

} // namespace game
