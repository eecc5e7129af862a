#pragma once

#include "game/bosses/Boss.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>

namespace game {

// Defaults of BossGrallo's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kBossGralloMinion = DeclareCodeName(NameTable::ObjectPool, "Enemy_Chaser");

// A boss of bullet spirals: a rotating double spiral (a triple one in hard mode), in hard mode
// followed by volleys of homing bullets from its four side muzzles, and minions called to its side
// whenever it cannot see the player.
class BossGrallo : public Boss {
public:
    // The pool name of the minion it calls.
    std::string m_minion = kBossGralloMinion;
    // Minions per out-of-sight cycle: round(level × m_minionsPerLevel) + m_minions, halves to even.
    int32_t m_minions = 3;
    float m_minionsPerLevel = 0.5f;
    float m_minionInterval = 0.333f;
    // Radius around the boss within which a minion appears.
    float m_minionSpread = 0.5f;

    // The spiral: volleys of m_spiralArms evenly spaced bullets from muzzle 0, starting at
    // m_spiralSpeed and m_spiralSpeedStep faster each volley, turned by m_spiralTurn degrees after
    // each and m_spiralWait seconds apart (fixed, not divided by the rate). "Hard" is hard mode's.
    int32_t m_spiralVolleys = 30;
    int32_t m_spiralVolleysHard = 40;
    int32_t m_spiralArms = 2;
    int32_t m_spiralArmsHard = 3;
    float m_spiralSpeed = 3.0f;
    float m_spiralSpeedHard = 2.5f;
    float m_spiralSpeedStep = 0.1f;
    float m_spiralTurn = 20.0f;
    float m_spiralTurnHard = 18.0f;
    float m_spiralWait = 0.067f;
    float m_spiralWaitHard = 0.05f;

    // Hard mode's homing volleys: m_homingPerMuzzle bullets from each of m_homingMuzzles muzzles from
    // m_homingFirstMuzzle on, along the muzzle's right direction, the j-th at (j + 1) × m_homingSpeed,
    // accelerating up to m_homingMaxSpeed and turning at up to m_homingTurn degrees per second.
    int32_t m_homingVolleys = 3;
    int32_t m_homingFirstMuzzle = 1;
    int32_t m_homingMuzzles = 4;
    int32_t m_homingPerMuzzle = 2;
    float m_homingSpeed = 1.0f;
    float m_homingAcceleration = 6.0f;
    float m_homingMaxSpeed = 15.0f;
    float m_homingTurn = 90.0f;
    float m_homingWait = 0.667f;

    static void DeclareFields(engine::ComponentFields<BossGrallo>& fields);

protected:
    engine::Routine PatternLoop() override;

private:
    int MinionCount() const;
    void FireHomingVolley();
};

} // namespace game
