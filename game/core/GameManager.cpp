#include "game/core/GameManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/core/ShotPalette.h"
#include "game/persistence/SaveData.h"
#include "game/services/StoreLogin.h"

namespace game {

namespace {
constexpr int kFrameRateCap = 120;
} // namespace

engine::Ref<GameManager> GameManager::m_game;

GameManager::SessionConfig::SessionConfig(const StageData& stages) : m_stageName(stages.data.at(0).m_name) {}

void GameManager::DeclareFields(engine::ComponentFields<GameManager>& fields) {
    fields.Field("m_saveData", &GameManager::m_saveData)
        .Field("m_sfxManager", &GameManager::m_sfxManager)
        .Field("m_bgmManager", &GameManager::m_bgmManager)
        .Field("m_weaponData", &GameManager::m_weaponData)
        .Field("m_stageData", &GameManager::m_stageData)
        .Field("m_enemyData", &GameManager::m_enemyData)
        .Field("m_bossData", &GameManager::m_bossData)
        .Field("m_shotPalette", &GameManager::m_shotPalette)
        .Field("m_storeLogin", &GameManager::m_storeLogin);
}

void GameManager::OnCreate() {
    if (!ClaimSoleInstance(m_game, *this)) {
        // A second manager (the start-up scene loaded again) leaves the first one untouched.
        m_duplicate = true;
        return;
    }
    GetWorld().MarkPersistent(GetObject());
    // A stage's "scene_loaded" event says which stage and difficulty it is.
    engine::SceneManager::Of(GetWorld()).AddLoadedEventFields([](engine::Json& fields) {
        const GameManager* manager = m_game.Get();
        const RoundState* stage = manager != nullptr ? manager->m_gameScene.Get() : nullptr;
        if (stage != nullptr) {
            fields["stage"] = stage->StageIndex();
            fields["hard"] = manager->m_sessionConfig.m_hardMode;
        }
    });
    if (m_saveData) {
        m_saveData->LoadFile();
    }
    if (GetWorld().HasApplication()) {
        GetWorld().App().SetTargetFrameRate(kFrameRateCap);
    }
}

void GameManager::Start() {
    if (m_duplicate || m_stageData == nullptr) {
        return;
    }
    // A difficulty chosen before the start (--hard) stands.
    const bool hardMode = m_sessionConfig.m_hardMode;
    m_sessionConfig = SessionConfig(*m_stageData);
    m_sessionConfig.m_hardMode = hardMode;
}

} // namespace game
