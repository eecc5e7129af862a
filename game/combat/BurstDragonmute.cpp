#include "game/combat/BurstDragonmute.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/Projectile.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

namespace {
constexpr int kShotsHard = 16;
constexpr int kShotsNormal = 12;
} // namespace

void BurstDragonmute::OnEnable() {
    const GameManager* manager = GameManager::m_game.Get();
    const bool hard = manager != nullptr && manager->m_sessionConfig.m_hardMode;
    engine::Random& random = GetWorld().GetRandom();
    const engine::Vec2 origin = GetTransform().Position().XY();
    const int count = hard ? kShotsHard : kShotsNormal;
    for (int i = 0; i < count; ++i) {
        const float angle = random.Range(0.0f, 360.0f);
        engine::SceneObject* shot =
            SpawnPooled("Projectile_SmallCircle_Enemy", origin + Utils::DegreesToVector2(angle), angle);
        Projectile* projectile = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr;
        if (projectile != nullptr) {
            const float speed = hard ? 6.0f + random.Range(-2.0f, 2.0f) : 4.0f + random.Range(-1.0f, 1.0f);
            projectile->OverrideSpeed(speed, 0.0f, 0.0f, 100.0f, 0.0f);
        }
    }
    GetObject().SetActive(false);
}

} // namespace game
