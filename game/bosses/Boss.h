#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/combat/Enemy.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class Projectile;

// Defaults of Boss's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kBossChargeSfxName = DeclareCodeName(NameTable::Sound, "Charge");
inline const std::string kBossMarker = DeclareCodeName(NameTable::ObjectPool, "UI_Target");

// Base of the five bosses: an enemy that the stage controller spawns at a boss threshold. Each
// activation scales its health with the level, tells the stage a boss is active and starts the
// boss's pattern routine; its death stops the routine, and once the death has played out the level
// advances, a reward box drops where it ended, the stage music returns and the camera zooms back in.
//
// Every pattern fires the enemy's m_projectile ("Projectile_02" for a boss); the numbers of each
// pattern are fields of the boss's class, tuned in its template.
class Boss : public Enemy {
public:
    Boss();

    int32_t m_additionalHealthPerLevel = 20;
    // Seconds between two cycles of the pattern, divided by the fire rate; each boss sets its own.
    float m_cyclePause = 2.5f;
    // The top speed given to bullets that only keep their speed: high enough never to cap them.
    float m_bulletMaxSpeed = 100.0f;
    // The sound of a wind-up and the marker put where an attack will land (Tessik, Snowman).
    std::string m_chargeSfxName = kBossChargeSfxName;
    std::string m_marker = kBossMarker;

    // The attack the next in-sight cycle runs; 0 on every activation.
    int32_t m_pattern = 0;
    engine::RoutineHandle m_patternLoopCoroutine;

    static void DeclareFields(engine::ComponentFields<Boss>& fields);

    void OnEnable() override;

protected:
    void OnDeath() override;
    void OnDeathDisable() override;

    // The boss's attack pattern, a loop of cycles; the base waits one frame and ends.
    virtual engine::Routine PatternLoop();

    // The end-of-cycle check: true when the routine should end (the boss is gone or the run is over).
    bool CycleEnds() const;
    // The pause before the next cycle: m_cyclePause divided by the fire rate.
    engine::WaitForSeconds CyclePause() const { return ScaledWait(m_cyclePause); }
    // A wait of seconds divided by the fire rate (shorter in hard mode).
    engine::WaitForSeconds ScaledWait(float seconds) const { return {seconds / m_fireRateMult}; }
    // m_pattern + 1, back to 0 at 2.
    void AdvancePattern() { m_pattern = (m_pattern + 1) % 2; }

    // The muzzle's world position, or the body's without that muzzle.
    engine::Vec3 SourcePosition(size_t index) const;
    // The angle of the muzzle's right direction, in degrees.
    float SourceAngle(size_t index) const;
    void PlayFlash(size_t index) const;
    void SetAnimatorTrigger(std::string_view trigger);
    // A bullet of pool name at position, flying along degrees with the flight values imposed.
    Projectile* FireBullet(std::string_view name, engine::Vec3 position, float degrees, float speed,
                           float acceleration, float minSpeed, float maxSpeed, float turnSpeed) const;
    // An m_projectile bullet at position along degrees that keeps its speed.
    Projectile* FireSteadyBullet(engine::Vec3 position, float degrees, float speed) const;
    // The player's position on the ground, or the boss's own without a player.
    engine::Vec2 PlayerPosition() const;
    // Moves the body (and its object) at once.
    void Teleport(engine::Vec2 position);

private:
    // The boss's name in the boss table: its pool name without "Boss_".
    std::string_view TableName() const;
};

} // namespace game
