/*
 * Fires a whole burst of shots from its own activation, then deactivates itself so that the next
 * activation fires again. The hard mode flag picks one of two sets of count, speed and variation
 * before the loop.
 */
#include "game/combat/BurstDragonmute.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/combat/Projectile.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

void BurstDragonmute::DeclareFields(engine::ComponentFields<BurstDragonmute>& fields) {
    fields.Field("m_projectile", &BurstDragonmute::m_projectile, PoolName)
        .Field("m_shots", &BurstDragonmute::m_shots)
        .Field("m_shotsHard", &BurstDragonmute::m_shotsHard)
        .Field("m_shotSpeed", &BurstDragonmute::m_shotSpeed)
        .Field("m_shotSpeedVariation", &BurstDragonmute::m_shotSpeedVariation)
        .Field("m_shotSpeedHard", &BurstDragonmute::m_shotSpeedHard)
        .Field("m_shotSpeedVariationHard", &BurstDragonmute::m_shotSpeedVariationHard);
}

void BurstDragonmute::OnEnable() {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    // Without a game manager the burst uses the normal values.
    const bool hard = manager != nullptr && manager->m_sessionConfig.m_hardMode;
    engine::Random& random = GetWorld().GetRandom();
    const engine::Vec2 origin = GetTransform().Position().XY();
    const int32_t count = hard ? m_shotsHard : m_shots;
    const float speed = hard ? m_shotSpeedHard : m_shotSpeed;
    const float variation = hard ? m_shotSpeedVariationHard : m_shotSpeedVariation;
    for (int32_t i = 0; i < count; ++i) {
        // Each angle is drawn independently, so shots may bunch up or leave gaps.
        const float angle = random.Range(0.0f, 360.0f);
        engine::SceneObject* shot =
            SpawnPooled(GetWorld(), m_projectile, origin + Utils::DegreesToVector2(angle), angle);
        // A failed spawn costs only that shot; the loop goes on.
        if (Projectile* projectile = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr) {
            // With the default values this draws 3 to 5 in normal mode and 4 to 8 in hard mode.
            projectile->OverrideSpeed(speed + random.Range(-variation, variation), 0.0f, 0.0f, 100.0f, 0.0f);
        }
    }
    GetObject().SetActive(false);
}

} // namespace game
