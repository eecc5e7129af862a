#pragma once

#include "game/combat/Enemy.h"

namespace game {

// Never fires. Its death always sparkles; in hard mode its end also bursts into a ring of 15 shots,
// evenly spaced from a random start angle, even after a launching kill.
class EnemyTobbin : public Enemy {
public:
    static constexpr int32_t kRingShots = 15;
    static constexpr float kRingShotSpeed = 4.0f;

protected:
    void OnDeath() override;
    void OnDeathDisable() override;
};

} // namespace game
