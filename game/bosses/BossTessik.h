#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/bosses/Boss.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// Defaults of BossTessik's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kBossTessikLaser = DeclareCodeName(NameTable::ObjectPool, "Laser_Boss");
inline const std::string kBossTessikTeleportLight =
    DeclareCodeName(NameTable::ObjectPool, "Particle_Teleport_Light");
inline const std::string kBossTessikTeleportSfxName = DeclareCodeName(NameTable::Sound, "Teleport");

// A boss of lasers: three aimed lasers per attack, each bursting into a ring of bullets where it
// hits; a teleport away after every second attack; and, when it cannot see the player, a marker
// that follows the player and then a ring of bullets closing in on where the player stands.
class BossTessik : public Boss {
public:
    BossTessik();

    // The laser attack: m_lasersPerAttack lasers m_laserInterval seconds apart, each aimed anew, then
    // a rest of m_afterLasers seconds (fixed waits).
    std::string m_laser = kBossTessikLaser;
    int32_t m_lasersPerAttack = 3;
    float m_laserInterval = 0.5f;
    float m_afterLasers = 1.5f;

    // The teleport after every m_attacksPerTeleport-th laser attack, in steps of m_teleportStep
    // seconds. It lands within m_teleportReach of the player (growing by m_teleportReachGrowth while
    // the spot is blocked), at least m_teleportMinFromBoss from where it stood and
    // m_teleportMinFromPlayer from the player, on a spot whose m_teleportClearance box is free,
    // anywhere the player can reach (every level up to the current one); failing that, on the
    // nearest such spot to the player.
    int32_t m_attacksPerTeleport = 2;
    float m_teleportStep = 0.333f;
    float m_teleportReach = 20.0f;
    float m_teleportReachGrowth = 0.5f;
    float m_teleportMinFromBoss = 10.0f;
    float m_teleportMinFromPlayer = 6.0f;
    engine::Vec2 m_teleportClearance{1.6f, 1.6f};
    std::string m_teleportLight = kBossTessikTeleportLight;
    std::string m_teleportSfxName = kBossTessikTeleportSfxName;

    // The marked ring: m_ringDelay seconds of frame time after the marker, m_ringBullets bullets
    // m_ringStep degrees apart stand on a circle of m_ringRadius round the player, each pointing at
    // the centre, and close in from m_ringStartSpeed, gaining m_ringAcceleration per second up to
    // m_ringMaxSpeed. "Hard" is hard mode's.
    float m_ringDelay = 1.5f;
    float m_ringDelayHard = 1.0f;
    int32_t m_ringBullets = 12;
    int32_t m_ringBulletsHard = 14;
    float m_ringStep = 30.0f;
    float m_ringStepHard = 25.714285f;
    float m_ringAcceleration = 1.0f;
    float m_ringAccelerationHard = 1.5f;
    float m_ringRadius = 5.0f;
    float m_ringStartSpeed = 0.1f;
    float m_ringMaxSpeed = 6.0f;
    float m_afterRing = 1.5f;

    // The target marker while the out-of-sight ring is being aimed; none otherwise.
    engine::Ref<engine::SceneObject> m_target;

    static void DeclareFields(engine::ComponentFields<BossTessik>& fields);

protected:
    engine::Routine PatternLoop() override;
    void OnDeath() override;

private:
    void ReleaseTarget();
};

} // namespace game
