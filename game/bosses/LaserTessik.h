#pragma once

#include "engine/core/Ref.h"
#include "game/combat/Laser.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>

namespace game {

class BossTessik;

// Defaults of LaserTessik's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kLaserTessikRingBullet = DeclareCodeName(NameTable::ObjectPool, "Projectile_Ring");
inline const std::string kLaserTessikRingSfxName = DeclareCodeName(NameTable::Sound, "Fire_Enemy");

// The boss laser: when it fires, its hit point bursts into a ring of bullets (two interleaved,
// turning rings in hard mode). A laser still in its warning delay withdraws once its boss is dead or
// gone, and one spawned without a boss never fires.
class LaserTessik : public Laser {
public:
    // The ring bullet: a plain shot, since a homing one turns only toward a target, never at a
    // constant rate.
    std::string m_ringBullet = kLaserTessikRingBullet;
    std::string m_ringSfxName = kLaserTessikRingSfxName;
    // The ring: m_ringBullets bullets m_ringStep degrees apart, one unit out from the hit point, each
    // starting at m_ringStartSpeed and gaining m_ringAcceleration per second up to m_ringMaxSpeed.
    int32_t m_ringBullets = 20;
    float m_ringStep = 18.0f;
    float m_ringStartSpeed = 1.0f;
    float m_ringAcceleration = 3.0f;
    float m_ringMaxSpeed = 6.0f;
    // Hard mode's two rings of m_ringBulletsHard, the second turned m_ringOffsetHard degrees from the
    // first; the first turns at m_ringTurnHard degrees per second, the second the other way.
    int32_t m_ringBulletsHard = 15;
    float m_ringStepHard = 24.0f;
    float m_ringOffsetHard = 12.0f;
    float m_ringAccelerationHard = 4.0f;
    float m_ringMaxSpeedHard = 8.0f;
    float m_ringTurnHard = 15.0f;

    // The boss that fired it; set by the boss right after the spawn, cleared on every activation.
    engine::Ref<BossTessik> m_boss;

    static void DeclareFields(engine::ComponentFields<LaserTessik>& fields);

    void OnEnable() override;
    void Update() override;

protected:
    void EnableLaser() override;

private:
    bool BossActive() const;
    // One ring round the hit point from base degrees on.
    void FireRing(float base, int32_t bullets, float step, float acceleration, float maxSpeed, float turn);
};

} // namespace game
