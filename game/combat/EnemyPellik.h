#pragma once

#include "game/combat/Enemy.h"

namespace game {

// Fires a rotating stream that ignores the player: each shot turns m_intervalAngle ×
// m_intervalAngleHardModeMult degrees on from the last, one way for the enemy's whole life. The start
// angle and the turning sense are drawn on every activation.
class EnemyPellik : public Enemy {
public:
    float m_intervalAngle = 15.0f;
    // Applies in both modes: with the defaults every shot turns 11.25 degrees.
    float m_intervalAngleHardModeMult = 0.75f;
    bool m_clockwise = false;

    EnemyPellik() { m_firesPattern = true; }

    static void DeclareFields(engine::ComponentFields<EnemyPellik>& fields);

    void OnEnable() override;

protected:
    void FirePattern(engine::Vec3 source) override;
};

} // namespace game
