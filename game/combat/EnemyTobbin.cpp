#include "game/combat/EnemyTobbin.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

void EnemyTobbin::OnDeath() {
    Enemy::OnDeath();
    SpawnPooled("Particle_Shine_Tobbin", BodyPosition());
}

void EnemyTobbin::OnDeathDisable() {
    Enemy::OnDeathDisable();
    if (!HardMode()) {
        return;
    }
    const engine::Vec2 centre = BodyPosition();
    const float start = GetWorld().GetRandom().Range(0.0f, 360.0f);
    for (int32_t i = 0; i < kRingShots; ++i) {
        const float degrees = start + 360.0f / static_cast<float>(kRingShots) * static_cast<float>(i);
        // Each shot starts one unit out, so the ring leaves the body instead of the centre.
        Shoot("Projectile_SmallCircle_Enemy", engine::Vec3{centre + Utils::DegreesToVector2(degrees)},
              degrees, kRingShotSpeed);
    }
}

} // namespace game
