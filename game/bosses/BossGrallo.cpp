#include "game/bosses/BossGrallo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/HomingProjectile.h"
#include "game/core/GameServices.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"

#include <cmath>

namespace game {

namespace {
constexpr float kCyclePause = 2.5f;
constexpr float kMinionInterval = 0.333f;
constexpr float kMinionSpread = 0.5f;

// One spiral: volleys of evenly spaced bullets that turn a little after each volley and speed up.
struct SpiralShape {
    int volleys;
    int arms;
    float startSpeed;
    float turnPerVolley;
    float wait;
};
constexpr SpiralShape kDoubleSpiral{30, 2, 3.0f, 20.0f, 0.067f};
constexpr SpiralShape kTripleSpiral{40, 3, 2.5f, 18.0f, 0.05f};
constexpr float kSpiralSpeedStep = 0.1f;

constexpr int kHomingVolleys = 3;
constexpr size_t kFirstSideMuzzle = 1;
constexpr size_t kSideMuzzles = 4;
constexpr int kHomingPerMuzzle = 2;
constexpr float kHomingAcceleration = 6.0f;
constexpr float kHomingMaxSpeed = 15.0f;
constexpr float kHomingTurn = 90.0f;
constexpr float kHomingWait = 0.667f;
} // namespace

engine::Routine BossGrallo::PatternLoop() {
    // One routine for every attack, so that stopping it at the boss's death stops the attack too.
    engine::Random& random = GetWorld().GetRandom();
    while (!CycleEnds()) {
        co_await ScaledWait(kCyclePause);
        if (!LineOfSight()) {
            // Minions; the level is read afresh before each one, halves rounding to the even neighbour.
            for (int called = 0; called < MinionCount(); ++called) {
                PlaySFX(m_fireSfxName);
                SpawnPooled(Minion(), BodyPosition() + random.InsideUnitCircle() * kMinionSpread);
                co_await ScaledWait(kMinionInterval);
            }
            continue;
        }
        if (m_pattern == 0) {
            const SpiralShape& shape = HardMode() ? kTripleSpiral : kDoubleSpiral;
            const float armStep = 360.0f / static_cast<float>(shape.arms);
            m_aimAngle = random.Range(0.0f, 360.0f);
            for (int volley = 0; volley < shape.volleys; ++volley) {
                PlaySFX(m_fireSfxName);
                PlayFlash(0);
                const float speed = shape.startSpeed + kSpiralSpeedStep * static_cast<float>(volley);
                const engine::Vec3 source = SourcePosition(0);
                for (int arm = 0; arm < shape.arms; ++arm) {
                    FireBullet(kBullet, source, m_aimAngle + armStep * static_cast<float>(arm), speed, 0.0f,
                               0.0f, 100.0f, 0.0f);
                }
                m_aimAngle += shape.turnPerVolley;
                co_await engine::WaitForSeconds{shape.wait};
            }
        } else if (HardMode()) {
            for (int volley = 0; volley < kHomingVolleys; ++volley) {
                FireHomingVolley();
                co_await engine::WaitForSeconds{kHomingWait};
            }
        }
        AdvancePattern();
    }
}

int BossGrallo::MinionCount() const {
    const GameSceneManager* scene = GameScene();
    const int level = scene != nullptr ? scene->m_level : 0;
    return static_cast<int>(std::nearbyint(static_cast<float>(level) * 0.5f)) + 3;
}

void BossGrallo::FireHomingVolley() {
    PlaySFX(m_fireSfxName);
    Player* player = TargetPlayer();
    for (size_t muzzle = kFirstSideMuzzle; muzzle < kFirstSideMuzzle + kSideMuzzles; ++muzzle) {
        PlayFlash(muzzle);
        for (int j = 0; j < kHomingPerMuzzle; ++j) {
            Projectile* bullet =
                FireBullet(kBullet, SourcePosition(muzzle), SourceAngle(muzzle), static_cast<float>(j + 1),
                           kHomingAcceleration, 0.0f, kHomingMaxSpeed, kHomingTurn);
            if (auto* homing = dynamic_cast<HomingProjectile*>(bullet);
                homing != nullptr && player != nullptr) {
                homing->m_target = &player->GetObject();
            }
        }
    }
}

} // namespace game
