#include "game/bosses/LaserTessik.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/bosses/BossTessik.h"
#include "game/combat/Projectile.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

namespace {
// A ring of bullets around the hit point, one unit out, all with the same flight values.
struct HitRing {
    int bullets;
    float offset;
    float step;
    float acceleration;
    float maxSpeed;
    float turn;
};
constexpr HitRing kNormalRing{20, 0.0f, 18.0f, 3.0f, 6.0f, 0.0f};
constexpr HitRing kHardRings[] = {{15, 0.0f, 24.0f, 4.0f, 8.0f, 15.0f},
                                  {15, 12.0f, 24.0f, 4.0f, 8.0f, -15.0f}};
constexpr float kRingStartSpeed = 1.0f;
constexpr std::string_view kFireSound = "Fire_Enemy";

bool HardMode() {
    const GameManager* manager = GameManager::m_game.Get();
    return manager != nullptr && manager->m_sessionConfig.m_hardMode;
}
} // namespace

void LaserTessik::OnEnable() {
    m_boss = nullptr;
    Laser::OnEnable();
}

void LaserTessik::Update() {
    Laser::Update();
    // Still warning with its boss dead, gone or never set: withdraw before firing.
    if (!BossActive() && m_timer > m_duration && GetObject().IsActiveInHierarchy()) {
        GetObject().SetActive(false);
    }
}

bool LaserTessik::BossActive() const {
    const BossTessik* boss = m_boss.Get();
    return boss != nullptr && !boss->m_dead && boss->GetObject().IsActiveInHierarchy();
}

void LaserTessik::EnableLaser() {
    Laser::EnableLaser();
    PlaySFX(kFireSound);
    const float base = GetWorld().GetRandom().Range(0.0f, 360.0f);
    auto fire = [&](const HitRing& ring) {
        for (int k = 0; k < ring.bullets; ++k) {
            const float theta = base + ring.offset + ring.step * static_cast<float>(k);
            engine::SceneObject* shot =
                SpawnPooled(kRingBullet, m_hitPosition + Utils::DegreesToVector2(theta), theta);
            if (auto* flight = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr) {
                flight->OverrideSpeed(kRingStartSpeed, ring.acceleration, 0.0f, ring.maxSpeed, ring.turn);
            }
        }
    };
    if (HardMode()) {
        for (const HitRing& ring : kHardRings) {
            fire(ring);
        }
    } else {
        fire(kNormalRing);
    }
}

} // namespace game
