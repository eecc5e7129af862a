#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RoundState.h"

namespace game {

void PlaySFX(std::string_view name) {
    if (GameManager* manager = GameManager::m_game.Get()) {
        if (SFXManager* sounds = manager->m_sfxManager.Get()) {
            sounds->PlaySFX(name);
        }
    }
}

void PlayBGM(std::string_view name) {
    if (GameManager* manager = GameManager::m_game.Get()) {
        if (BGMManager* music = manager->m_bgmManager.Get()) {
            music->PlayBGM(name);
        }
    }
}

void StopBGM() {
    if (GameManager* manager = GameManager::m_game.Get()) {
        if (BGMManager* music = manager->m_bgmManager.Get()) {
            music->Stop();
        }
    }
}

RoundState* LoadedStage() {
    const GameManager* manager = GameManager::m_game.Get();
    return manager != nullptr ? manager->m_gameScene.Get() : nullptr;
}

RoundState* GameScene() {
    GameManager* manager = GameManager::m_game.Get();
    RoundState* round = LoadedStage();
    if (manager != nullptr && round == nullptr && !manager->m_noStageReported) {
        manager->m_noStageReported = true;
        engine::Log::Error(
            "no stage controller is loaded: the player, enemies and bosses act as outside a run");
    }
    return round;
}

engine::SceneObject* SpawnPooled(std::string_view name, engine::Vec2 position, float degrees, float z) {
    ObjectPooler* pooler = ObjectPooler::m_pooler.Get();
    if (pooler == nullptr) {
        return nullptr;
    }
    return pooler->SpawnObject(name, engine::Vec3{position, z}, engine::Vec3{0.0f, 0.0f, degrees});
}

namespace detail {
bool MayClaim(const engine::Component* holder, engine::Component& self) {
    if (holder == nullptr || holder == &self) {
        return true;
    }
    self.GetWorld().Destroy(self.GetObject());
    return false;
}
} // namespace detail

} // namespace game
