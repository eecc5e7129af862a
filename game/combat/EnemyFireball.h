#pragma once

#include "game/combat/Enemy.h"

namespace game {

// Never fires: chases the player for runTime seconds, then rests for idleTime seconds facing the
// player, in turn. The switch writes the behaviour in force directly, so while resting the body stays
// dynamic and the agent only finishes its way to where the player was when the rest began. The run
// timer starts at creation only: a recycled fireball goes on in the phase its last life ended in.
class EnemyFireball : public Enemy {
public:
    float idleTime = 0.0f;
    float runTime = 0.0f;
    float runTimer = 0.0f;

    static void DeclareFields(engine::ComponentFields<EnemyFireball>& fields);
    static void DeclareActions(engine::ComponentActions<EnemyFireball>& actions);

    void OnCreate() override;
    void Update() override;

    // Starts a full run again (called from animation events).
    void ResetRunTimer();

private:
    void SetIdle(bool idle);
};

} // namespace game
