/*
 * Runs a boss that fires lasers at a player it can see and closes a ring of bullets on one it
 * cannot. PatternLoop drives it all: m_pattern counts the laser attacks, and when the count
 * reaches m_attacksPerTeleport the boss jumps to another spot and counts afresh. m_target holds
 * the marker shown before a ring, which both the loop and OnDeath take away.
 */
#include "game/bosses/BossTessik.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/bosses/LandingSpot.h"
#include "game/bosses/LaserTessik.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

#include <cmath>

namespace game {

BossTessik::BossTessik() {
    m_cyclePause = 1.6f;
}

// The counts are limited because they bound the loops that spawn lasers and bullets.
void BossTessik::DeclareFields(engine::ComponentFields<BossTessik>& fields) {
    fields.Field("m_laser", &BossTessik::m_laser, PoolName)
        .Field("m_lasersPerAttack", &BossTessik::m_lasersPerAttack, engine::InRange<0, 100>)
        .Field("m_laserInterval", &BossTessik::m_laserInterval)
        .Field("m_afterLasers", &BossTessik::m_afterLasers)
        .Field("m_attacksPerTeleport", &BossTessik::m_attacksPerTeleport, engine::InRange<0, 1000>)
        .Field("m_teleportStep", &BossTessik::m_teleportStep)
        .Field("m_teleportReach", &BossTessik::m_teleportReach)
        .Field("m_teleportReachGrowth", &BossTessik::m_teleportReachGrowth)
        .Field("m_teleportMinFromBoss", &BossTessik::m_teleportMinFromBoss)
        .Field("m_teleportMinFromPlayer", &BossTessik::m_teleportMinFromPlayer)
        .Field("m_teleportClearance", &BossTessik::m_teleportClearance, engine::Positive)
        .Field("m_teleportLight", &BossTessik::m_teleportLight, PoolName)
        .Field("m_teleportSfxName", &BossTessik::m_teleportSfxName, SoundName)
        .Field("m_ringDelay", &BossTessik::m_ringDelay)
        .Field("m_ringDelayHard", &BossTessik::m_ringDelayHard)
        .Field("m_ringBullets", &BossTessik::m_ringBullets, engine::InRange<0, 1000>)
        .Field("m_ringBulletsHard", &BossTessik::m_ringBulletsHard, engine::InRange<0, 1000>)
        .Field("m_ringStep", &BossTessik::m_ringStep)
        .Field("m_ringStepHard", &BossTessik::m_ringStepHard)
        .Field("m_ringAcceleration", &BossTessik::m_ringAcceleration)
        .Field("m_ringAccelerationHard", &BossTessik::m_ringAccelerationHard)
        .Field("m_ringRadius", &BossTessik::m_ringRadius)
        .Field("m_ringStartSpeed", &BossTessik::m_ringStartSpeed)
        .Field("m_ringMaxSpeed", &BossTessik::m_ringMaxSpeed)
        .Field("m_afterRing", &BossTessik::m_afterRing);
}

engine::Routine BossTessik::PatternLoop() {
    // An earlier run of the loop may have stopped in the middle of a teleport, with the collider
    // still off.
    if (m_collider != nullptr) {
        m_collider->SetEnabled(true);
    }
    engine::Random& random = GetWorld().GetRandom();
    while (!CycleEnds()) {
        co_await CyclePause();
        if (LineOfSight()) {
            // With m_attacksPerTeleport at 3, the attacks that make this 1 and 2 go straight to
            // the next cycle, and the third teleports and resets it. Values of 0 and 1 both
            // teleport after each attack. A ring leaves the count alone.
            ++m_pattern;
            PlayFlash(0);
            PlaySFX(GetWorld(), m_chargeSfxName);
            for (int laser = 0; laser < m_lasersPerAttack; ++laser) {
                const engine::Vec3 muzzle = SourcePosition(0);
                // Aimed afresh for each laser, from the muzzle rather than the body, so the attack
                // follows a moving player.
                m_aimAngle = Utils::Vector2ToDegrees(PlayerPosition() - muzzle.XY());
                engine::SceneObject* spawned =
                    SpawnPooled(GetWorld(), m_laser, muzzle.XY(), m_aimAngle, muzzle.z);
                // The beam is told which boss fired it; a failed spawn or an object without a
                // LaserTessik is passed over.
                if (auto* beam = spawned != nullptr ? spawned->GetComponent<LaserTessik>() : nullptr) {
                    beam->m_boss = this;
                }
                co_await engine::WaitForSeconds{m_laserInterval};
            }
            co_await engine::WaitForSeconds{m_afterLasers};
            if (m_pattern < m_attacksPerTeleport) {
                continue;
            }
            m_pattern = 0;
            // The teleport takes four steps of m_teleportStep. The collider is off during the
            // middle two, around the jump itself, so the boss cannot be touched as it vanishes and
            // reappears.
            SetAnimatorTrigger("teleport");
            co_await engine::WaitForSeconds{m_teleportStep};
            if (m_collider != nullptr) {
                m_collider->SetEnabled(false);
            }
            co_await engine::WaitForSeconds{m_teleportStep};
            const engine::Vec2 from = BodyPosition();
            SpawnPooled(GetWorld(), m_teleportLight, from);
            const engine::Vec2 player = PlayerPosition();
            // Both positions are read once, before the search, so all candidate spots are measured
            // against the same two points. A spot exactly at a minimum distance is accepted.
            const LandingSpot search{player, m_teleportReach, m_teleportReachGrowth, m_teleportClearance};
            // Without a spot far enough from both, the boss reappears where it stood.
            const engine::Vec2 landing =
                search
                    .Find(GetWorld(), GameScene(GetWorld()),
                          [&](engine::Vec2 spot) {
                              return engine::Vec2::Distance(spot, from) >= m_teleportMinFromBoss &&
                                     engine::Vec2::Distance(spot, player) >= m_teleportMinFromPlayer;
                          })
                    .value_or(from);
            PlaySFX(GetWorld(), m_teleportSfxName);
            Teleport(landing);
            SpawnPooled(GetWorld(), m_teleportLight, landing);
            co_await engine::WaitForSeconds{m_teleportStep};
            if (m_collider != nullptr) {
                m_collider->SetEnabled(true);
            }
            co_await engine::WaitForSeconds{m_teleportStep};
            continue;
        }
        // Out of sight: mark the player, follow them with the marker, then close a ring on them.
        PlaySFX(GetWorld(), m_chargeSfxName);
        m_target = SpawnPooled(GetWorld(), m_marker, PlayerPosition());
        const bool hard = HardMode();
        float delay = hard ? m_ringDelayHard : m_ringDelay;
        // The body runs before the test, so the marker is shown for at least one frame even with a
        // delay of 0.
        do {
            if (engine::SceneObject* marker = m_target.Get()) {
                marker->GetTransform().SetPosition(PlayerPosition());
            }
            co_await engine::NextFrame{};
            delay -= GetWorld().GetTime().DeltaTime();
        } while (delay > 0.0f);
        ReleaseTarget();
        PlaySFX(GetWorld(), m_fireSfxName);
        // Turns the whole ring by a random amount, so its bullets do not come from the same
        // directions each time.
        m_aimAngle = random.Range(0.0f, 360.0f);
        const int32_t bullets = hard ? m_ringBulletsHard : m_ringBullets;
        const float step = hard ? m_ringStepHard : m_ringStep;
        const float acceleration = hard ? m_ringAccelerationHard : m_ringAcceleration;
        for (int32_t k = 0; k < bullets; ++k) {
            const float theta = static_cast<float>(k) * step + m_aimAngle;
            // Each bullet starts on the side opposite to its heading and so flies at the player:
            // at a theta of 0 it appears m_ringRadius to the left and moves right. The loop does
            // not wait, so the whole ring closes on the place where the player stood when it was
            // fired.
            const engine::Vec2 at = PlayerPosition() - Utils::DegreesToVector2(theta) * m_ringRadius;
            FireBullet(m_projectile, engine::Vec3{at, 0.0f}, theta, m_ringStartSpeed, acceleration, 0.0f,
                       m_ringMaxSpeed, 0.0f);
        }
        co_await ScaledWait(m_afterRing);
    }
}

// The loop releases the marker when the delay is over; this covers a boss that dies before that.
void BossTessik::OnDeath() {
    Boss::OnDeath();
    ReleaseTarget();
}

// The reference is cleared so that a later call cannot switch off an object the pool has given to
// someone else.
void BossTessik::ReleaseTarget() {
    if (engine::SceneObject* marker = m_target.Get()) {
        marker->SetActive(false);
    }
    m_target = nullptr;
}

} // namespace game
