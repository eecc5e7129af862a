#pragma once

#include "game/combat/Enemy.h"
#include "game/core/CodeNames.h"

#include <string>

namespace game {

// Defaults of EnemyTobbin's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kEnemyTobbinDeathShine =
    DeclareCodeName(NameTable::ObjectPool, "Particle_Shine_Tobbin");
inline const std::string kEnemyTobbinRingProjectile =
    DeclareCodeName(NameTable::ObjectPool, "Projectile_SmallCircle_Enemy");

// Never fires. Its death always sparkles; in hard mode its end also bursts into a ring of shots,
// evenly spaced from a random start angle, even after a launching kill.
class EnemyTobbin : public Enemy {
public:
    std::string m_deathShine = kEnemyTobbinDeathShine;
    std::string m_ringProjectile = kEnemyTobbinRingProjectile;
    int32_t m_ringShots = 15;
    float m_ringShotSpeed = 4.0f;

    static void DeclareFields(engine::ComponentFields<EnemyTobbin>& fields);

protected:
    void OnDeath() override;
    void OnDeathDisable() override;
};

} // namespace game
