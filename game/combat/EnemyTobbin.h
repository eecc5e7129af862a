#pragma once

#include "game/combat/Enemy.h"

#include <string>

namespace game {

// Never fires. Its death always sparkles; in hard mode its end also bursts into a ring of shots,
// evenly spaced from a random start angle, even after a launching kill.
class EnemyTobbin : public Enemy {
public:
    std::string m_deathShine = "Particle_Shine_Tobbin";
    std::string m_ringProjectile = "Projectile_SmallCircle_Enemy";
    int32_t m_ringShots = 15;
    float m_ringShotSpeed = 4.0f;

    static void DeclareFields(engine::ComponentFields<EnemyTobbin>& fields);

protected:
    void OnDeath() override;
    void OnDeathDisable() override;
};

} // namespace game
