#pragma once

#include "engine/data/Declarations.h"
#include "game/core/CodeNames.h"
#include "game/core/PoolableObject.h"

#include <string>

namespace game {

// Defaults of BurstDragonmute's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kBurstDragonmuteProjectile =
    DeclareCodeName(NameTable::ObjectPool, "Projectile_SmallCircle_Enemy");

// A pooled burst: on activation it scatters shots in random directions, each starting one unit out,
// more and faster in hard mode, and vanishes at once.
class BurstDragonmute : public PoolableObject {
public:
    std::string m_projectile = kBurstDragonmuteProjectile;
    int32_t m_shots = 12;
    int32_t m_shotsHard = 16;
    // Each shot's speed is drawn within the variation around the mode's speed.
    float m_shotSpeed = 4.0f;
    float m_shotSpeedVariation = 1.0f;
    float m_shotSpeedHard = 6.0f;
    float m_shotSpeedVariationHard = 2.0f;

    static void DeclareFields(engine::ComponentFields<BurstDragonmute>& fields);

    void OnEnable() override;
};

} // namespace game
