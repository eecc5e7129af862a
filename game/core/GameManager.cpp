/*
 * Sets up the world's single game manager and the session it starts with. OnCreate claims the
 * world's slot, keeps the object across scene loads and adds the stage fields to load events;
 * Start then picks the first stage.
 */
#include "game/core/GameManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"

namespace game {

namespace {
constexpr int kFrameRateCap = 120;
} // namespace

// at(0) throws on an empty table; CheckStages demands at least one stage at load. m_hardMode keeps
// its default, false.
GameManager::SessionConfig::SessionConfig(const StageData& stages) : m_stageName(stages.data.at(0).m_name) {}

GameManager::Slot& GameManager::Of(engine::World& world) {
    return world.Service<Slot>();
}

void GameManager::DeclareFields(engine::ComponentFields<GameManager>& fields) {
    fields.Field("m_weaponData", &GameManager::m_weaponData)
        .Field("m_stageData", &GameManager::m_stageData)
        .Field("m_enemyData", &GameManager::m_enemyData)
        .Field("m_bossData", &GameManager::m_bossData);
}

void GameManager::OnCreate() {
    engine::World& world = GetWorld();
    if (!ClaimSoleInstance(Of(world).m_game, *this)) {
        // A second manager (the start-up scene loaded again) leaves the first one untouched.
        m_duplicate = true;
        // Returning here also keeps a newcomer from adding a second copy of the event callback
        // below.
        return;
    }
    world.MarkPersistent(GetObject());
    // A stage's "scene_loaded" event says which stage and difficulty it is.
    engine::SceneManager::Of(world).AddLoadedEventFields([&world](engine::Json& fields) {
        // Looked up afresh on each event, since there may be no manager or no loaded stage by
        // then; the fields are then left out.
        const GameManager* manager = Of(world).m_game.Get();
        const RoundState* stage = manager != nullptr ? manager->m_gameScene.Get() : nullptr;
        if (stage != nullptr) {
            fields["stage"] = stage->StageIndex();
            fields["hard"] = manager->m_sessionConfig.m_hardMode;
        }
    });
    if (world.HasApplication()) {
        world.App().SetTargetFrameRate(kFrameRateCap);
    }
}

void GameManager::Start() {
    if (m_duplicate || m_stageData == nullptr) {
        return;
    }
    // A difficulty chosen before the start (--hard) stands.
    const bool hardMode = m_sessionConfig.m_hardMode;
    // The new config resets m_hardMode to false, hence the copy taken before and put back after.
    m_sessionConfig = SessionConfig(*m_stageData);
    m_sessionConfig.m_hardMode = hardMode;
}

} // namespace game
