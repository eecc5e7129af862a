#include "game/bosses/BossTessik.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/bosses/LandingSpot.h"
#include "game/bosses/LaserTessik.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

#include <cmath>

namespace game {

namespace {
constexpr float kCyclePause = 1.6f;
constexpr int kLasersPerAttack = 3;
constexpr float kLaserInterval = 0.5f;
constexpr float kAfterLasers = 1.5f;
constexpr int kAttacksPerTeleport = 2;
constexpr float kTeleportStep = 0.333f;
// The teleport lands within this radius of the player (growing while blocked), at least the
// distances below from both.
constexpr float kTeleportReach = 20.0f;
constexpr float kTeleportMinFromBoss = 10.0f;
constexpr float kTeleportMinFromPlayer = 6.0f;
constexpr engine::Vec2 kTeleportClearance{1.6f, 1.6f};

// The ring that closes in on the marked player.
struct MarkedRing {
    float delay;
    int bullets;
    float step;
    float acceleration;
};
constexpr MarkedRing kNormalRing{1.5f, 12, 30.0f, 1.0f};
constexpr MarkedRing kHardRing{1.0f, 14, 25.714285f, 1.5f};
constexpr float kRingRadius = 5.0f;
constexpr float kRingStartSpeed = 0.1f;
constexpr float kRingMaxSpeed = 6.0f;
constexpr float kAfterRing = 1.5f;

constexpr std::string_view kLaser = "Laser_Boss";
constexpr std::string_view kMarker = "UI_Target";
constexpr std::string_view kTeleportLight = "Particle_Teleport_Light";
constexpr std::string_view kChargeSound = "Charge";
constexpr std::string_view kTeleportSound = "Teleport";
} // namespace

engine::Routine BossTessik::PatternLoop() {
    if (m_collider != nullptr) {
        m_collider->SetEnabled(true);
    }
    engine::Random& random = GetWorld().GetRandom();
    while (!CycleEnds()) {
        co_await ScaledWait(kCyclePause);
        if (LineOfSight()) {
            ++m_pattern;
            PlayFlash(0);
            PlaySFX(kChargeSound);
            for (int laser = 0; laser < kLasersPerAttack; ++laser) {
                const engine::Vec3 muzzle = SourcePosition(0);
                m_aimAngle = Utils::Vector2ToDegrees(PlayerPosition() - muzzle.XY());
                engine::SceneObject* spawned = SpawnPooled(kLaser, muzzle.XY(), m_aimAngle, muzzle.z);
                if (auto* beam = spawned != nullptr ? spawned->GetComponent<LaserTessik>() : nullptr) {
                    beam->m_boss = this;
                }
                co_await engine::WaitForSeconds{kLaserInterval};
            }
            co_await engine::WaitForSeconds{kAfterLasers};
            if (m_pattern < kAttacksPerTeleport) {
                continue;
            }
            m_pattern = 0;
            SetAnimatorTrigger("teleport");
            co_await engine::WaitForSeconds{kTeleportStep};
            if (m_collider != nullptr) {
                m_collider->SetEnabled(false);
            }
            co_await engine::WaitForSeconds{kTeleportStep};
            const engine::Vec2 from = BodyPosition();
            SpawnPooled(kTeleportLight, from);
            const engine::Vec2 player = PlayerPosition();
            const LandingSpot search{player, kTeleportReach, 0.5f, kTeleportClearance};
            // Without a spot far enough from both, the boss reappears where it stood.
            const engine::Vec2 landing =
                search
                    .Find(GetWorld(), GameScene(),
                          [&](engine::Vec2 spot) {
                              return engine::Vec2::Distance(spot, from) >= kTeleportMinFromBoss &&
                                     engine::Vec2::Distance(spot, player) >= kTeleportMinFromPlayer;
                          })
                    .value_or(from);
            PlaySFX(kTeleportSound);
            Teleport(landing);
            SpawnPooled(kTeleportLight, landing);
            co_await engine::WaitForSeconds{kTeleportStep};
            if (m_collider != nullptr) {
                m_collider->SetEnabled(true);
            }
            co_await engine::WaitForSeconds{kTeleportStep};
            continue;
        }
        // Out of sight: mark the player, follow them with the marker, then close a ring on them.
        PlaySFX(kChargeSound);
        m_target = SpawnPooled(kMarker, PlayerPosition());
        const MarkedRing& ring = HardMode() ? kHardRing : kNormalRing;
        float delay = ring.delay;
        do {
            if (engine::SceneObject* marker = m_target.Get()) {
                marker->GetTransform().SetPosition(PlayerPosition());
            }
            co_await engine::NextFrame{};
            delay -= GetWorld().GetTime().DeltaTime();
        } while (delay > 0.0f);
        ReleaseTarget();
        PlaySFX(m_fireSfxName);
        m_aimAngle = random.Range(0.0f, 360.0f);
        for (int k = 0; k < ring.bullets; ++k) {
            const float theta = static_cast<float>(k) * ring.step + m_aimAngle;
            const engine::Vec2 at = PlayerPosition() - Utils::DegreesToVector2(theta) * kRingRadius;
            FireBullet(kBullet, engine::Vec3{at, 0.0f}, theta, kRingStartSpeed, ring.acceleration, 0.0f,
                       kRingMaxSpeed, 0.0f);
        }
        co_await ScaledWait(kAfterRing);
    }
}

void BossTessik::OnDeath() {
    Boss::OnDeath();
    ReleaseTarget();
}

void BossTessik::ReleaseTarget() {
    if (engine::SceneObject* marker = m_target.Get()) {
        marker->SetActive(false);
    }
    m_target = nullptr;
}

} // namespace game
