/*
 * Alternates a spiral of bullets with volleys of homing shots while the player is in sight, and
 * calls minions near the boss while not. PatternLoop holds the whole fight: it pauses, checks the
 * line of sight, then runs the attack chosen by m_pattern to its end before moving on. The homing
 * attack belongs to hard mode, which also swaps in its own set of spiral numbers. Bullets go out
 * through the base class's firing helpers, with muzzle 0 serving the spiral and a configurable run
 * of muzzles the homing volleys.
 */
#include "game/bosses/BossGrallo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/AudioServices.h"
#include "game/combat/HomingProjectile.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/player/Player.h"

#include <cmath>

namespace game {

// The arm counts start at 1 because the spiral divides a full turn by them. The muzzle numbers may
// not be negative because FireHomingVolley converts them to size_t, where a negative value would
// turn into a huge index.
void BossGrallo::DeclareFields(engine::ComponentFields<BossGrallo>& fields) {
    fields.Field("m_minion", &BossGrallo::m_minion, PoolName)
        .Field("m_minions", &BossGrallo::m_minions, engine::InRange<0, 100>)
        .Field("m_minionsPerLevel", &BossGrallo::m_minionsPerLevel, engine::InRange<0, 10>)
        .Field("m_minionInterval", &BossGrallo::m_minionInterval)
        .Field("m_minionSpread", &BossGrallo::m_minionSpread)
        .Field("m_spiralVolleys", &BossGrallo::m_spiralVolleys, engine::InRange<0, 1000>)
        .Field("m_spiralVolleysHard", &BossGrallo::m_spiralVolleysHard, engine::InRange<0, 1000>)
        .Field("m_spiralArms", &BossGrallo::m_spiralArms, engine::InRange<1, 100>)
        .Field("m_spiralArmsHard", &BossGrallo::m_spiralArmsHard, engine::InRange<1, 100>)
        .Field("m_spiralSpeed", &BossGrallo::m_spiralSpeed)
        .Field("m_spiralSpeedHard", &BossGrallo::m_spiralSpeedHard)
        .Field("m_spiralSpeedStep", &BossGrallo::m_spiralSpeedStep)
        .Field("m_spiralTurn", &BossGrallo::m_spiralTurn)
        .Field("m_spiralTurnHard", &BossGrallo::m_spiralTurnHard)
        .Field("m_spiralWait", &BossGrallo::m_spiralWait)
        .Field("m_spiralWaitHard", &BossGrallo::m_spiralWaitHard)
        .Field("m_homingVolleys", &BossGrallo::m_homingVolleys, engine::InRange<0, 1000>)
        .Field("m_homingFirstMuzzle", &BossGrallo::m_homingFirstMuzzle, engine::InRange<0, 100>)
        .Field("m_homingMuzzles", &BossGrallo::m_homingMuzzles, engine::InRange<0, 100>)
        .Field("m_homingPerMuzzle", &BossGrallo::m_homingPerMuzzle, engine::InRange<0, 100>)
        .Field("m_homingSpeed", &BossGrallo::m_homingSpeed)
        .Field("m_homingAcceleration", &BossGrallo::m_homingAcceleration)
        .Field("m_homingMaxSpeed", &BossGrallo::m_homingMaxSpeed)
        .Field("m_homingTurn", &BossGrallo::m_homingTurn)
        .Field("m_homingWait", &BossGrallo::m_homingWait);
}

engine::Routine BossGrallo::PatternLoop() {
    // One routine for every attack, so that stopping it at the boss's death stops the attack too.
    engine::Random& random = GetWorld().GetRandom();
    // The end check is made between cycles, so an attack under way plays out unless the routine
    // itself is stopped. The pause comes first, which gives the player a moment after the boss
    // appears.
    while (!CycleEnds()) {
        co_await CyclePause();
        if (!LineOfSight()) {
            // Minions; the level is read afresh before each one.
            for (int called = 0; called < MinionCount(); ++called) {
                PlaySFX(GetWorld(), m_fireSfxName);
                // Each minion lands at a random point within m_minionSpread of where the boss is
                // at that moment, not where it was when the wave began.
                SpawnPooled(GetWorld(), m_minion,
                            BodyPosition() + random.InsideUnitCircle() * m_minionSpread);
                co_await ScaledWait(m_minionInterval);
            }
            // Skips AdvancePattern, so the attack that was due is still next once the player is in
            // sight.
            continue;
        }
        if (m_pattern == 0) {
            // Read once, so a spiral keeps one set of numbers from its first volley to its last.
            const bool hard = HardMode();
            const int32_t volleys = hard ? m_spiralVolleysHard : m_spiralVolleys;
            const int32_t arms = hard ? m_spiralArmsHard : m_spiralArms;
            const float startSpeed = hard ? m_spiralSpeedHard : m_spiralSpeed;
            const float turn = hard ? m_spiralTurnHard : m_spiralTurn;
            const float wait = hard ? m_spiralWaitHard : m_spiralWait;
            // Spaces the arms evenly round the circle: 8 arms stand 45 degrees apart.
            const float armStep = 360.0f / static_cast<float>(arms);
            m_aimAngle = random.Range(0.0f, 360.0f);
            for (int32_t volley = 0; volley < volleys; ++volley) {
                PlaySFX(GetWorld(), m_fireSfxName);
                PlayFlash(0);
                // Later volleys differ in speed by a fixed step: a start of 5 and a step of 0.5
                // give 5, 5.5, 6 and so on.
                const float speed = startSpeed + m_spiralSpeedStep * static_cast<float>(volley);
                const engine::Vec3 source = SourcePosition(0);
                for (int32_t arm = 0; arm < arms; ++arm) {
                    FireSteadyBullet(source, m_aimAngle + armStep * static_cast<float>(arm), speed);
                }
                // Turning the whole ring between volleys is what bends the arms into a spiral.
                // With a turn of 10, an arm fired at 30 degrees is followed by one at 40, then 50.
                m_aimAngle += turn;
                // Not divided by the fire rate, unlike the cycle pause and the minion interval;
                // hard mode has its own wait instead.
                co_await engine::WaitForSeconds{wait};
            }
        } else if (HardMode()) {
            for (int32_t volley = 0; volley < m_homingVolleys; ++volley) {
                FireHomingVolley();
                co_await engine::WaitForSeconds{m_homingWait};
            }
        }
        // Also reached outside hard mode when m_pattern is 1 and nothing was fired, so there two
        // cycle pauses separate one spiral from the next.
        AdvancePattern();
    }
}

int BossGrallo::MinionCount() const {
    const RoundState* round = GameScene(GetWorld());
    const int level = round != nullptr ? round->Level() : 0;
    // Halves round to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<float>(level) * m_minionsPerLevel)) + m_minions;
}

// Fires from m_homingMuzzles muzzles in a row, starting at m_homingFirstMuzzle: a first of 1 and a
// count of 2 use muzzles 1 and 2.
void BossGrallo::FireHomingVolley() {
    PlaySFX(GetWorld(), m_fireSfxName);
    DamageableEntity* player = TargetPlayer();
    const auto first = static_cast<size_t>(m_homingFirstMuzzle);
    for (size_t muzzle = first; muzzle < first + static_cast<size_t>(m_homingMuzzles); ++muzzle) {
        PlayFlash(muzzle);
        for (int32_t j = 0; j < m_homingPerMuzzle; ++j) {
            // Bullets of one muzzle share position and angle, so their start speeds are multiples
            // of m_homingSpeed to pull them apart: with 2, they leave at 2, 4 and 6.
            Projectile* bullet = FireBullet(m_projectile, SourcePosition(muzzle), SourceAngle(muzzle),
                                            static_cast<float>(j + 1) * m_homingSpeed, m_homingAcceleration,
                                            0.0f, m_homingMaxSpeed, m_homingTurn);
            // The cast gives null both for a failed spawn and for a projectile that does not home,
            // so one test covers the two; without a player no target is set.
            if (auto* homing = dynamic_cast<HomingProjectile*>(bullet);
                homing != nullptr && player != nullptr) {
                homing->m_target = &player->GetObject();
            }
        }
    }
}

} // namespace game
