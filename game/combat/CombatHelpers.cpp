/*
 * Gives combat code short routes to sound, the stage controller, the object pool and the layer
 * table. The first three go through global references that are checked on each call, so an absent
 * service turns the call into no action or a null result. Callers of GameScene and SpawnPooled
 * therefore have to test what they get.
 */
#include "game/combat/CombatHelpers.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/SFXManager.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/round/GameSceneManager.h"

namespace game {

void PlaySFX(std::string_view name) {
    // Both the manager and its sound player can be absent independently, so each is tested.
    if (GameManager* manager = GameManager::m_game.Get()) {
        if (SFXManager* sounds = manager->m_sfxManager.Get()) {
            sounds->PlaySFX(name);
        }
    }
}

GameSceneManager* GameScene() {
    GameManager* manager = GameManager::m_game.Get();
    return manager != nullptr ? manager->m_gameScene.Get() : nullptr;
}

void AddCameraShake(float duration, float intensity) {
    if (GameSceneManager* scene = GameScene()) {
        scene->AddCameraShake(duration, intensity);
    }
}

// Only the z angle is set, which keeps the spawned object flat in the 2D plane.
engine::SceneObject* SpawnPooled(std::string_view name, engine::Vec2 position, float degrees, float z) {
    ObjectPooler* pooler = ObjectPooler::m_pooler.Get();
    if (pooler == nullptr) {
        return nullptr;
    }
    return pooler->SpawnObject(name, engine::Vec3{position, z}, engine::Vec3{0.0f, 0.0f, degrees});
}

CombatLayers CombatLayers::Of(engine::World& world) {
    const engine::LayerTable& layers = engine::PhysicsWorld::Of(world).Layers();
    auto find = [&](std::string_view name) { return layers.Find(name).value_or(-1); };
    // The values fill the struct by position and all are int, so this order must match the member
    // order in CombatLayers; a swap would still compile.
    return {find("Wall"),
            find("Player"),
            find("PlayerProjectile"),
            find("EnemyProjectile"),
            find("NeutralProjectile"),
            find("AreaOfEffect")};
}

} // namespace game
