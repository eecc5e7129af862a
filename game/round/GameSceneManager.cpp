/*
 * Controls one stage's run from its start to a loss or a win. NewRound begins a run,
 * IncrementScore counts boxes, and events heard on the world's channel lead to LevelRefresh,
 * GameOver and GameWin. Other parts of the stage learn of each step through events published here,
 * such as RoundStarted, BoxCollected and RunLost. The flags m_gameOver, m_won and m_paused decide
 * which calls still take effect, and m_level outlives a lost run, so a retry starts on the level
 * reached.
 */
#include "game/round/GameSceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioServices.h"
#include "game/camera/ZoomCamera2D.h"
#include "game/core/CodeNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"
#include "game/persistence/SaveData.h"
#include "game/player/Player.h"
#include "game/round/Portal.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "game/round/StageSpawner.h"
#include "game/ui/LoadingScreen.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

namespace {
// Seconds between entering the win zone and announcing the win.
constexpr double kWinScreenDelay = 0.1;
const std::string kTitleScene = DeclareCodeName(NameTable::Scene, "Title");
const std::string kBoxSound = DeclareCodeName(NameTable::Sound, "Box");
const std::string kBoxShine = DeclareCodeName(NameTable::ObjectPool, "Particle_Shine");

// An empty reference is passed over, so a level's entry may name no object.
void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* target = object.Get()) {
        target->SetActive(active);
    }
}
} // namespace

void GameSceneManager::DeclareFields(engine::ComponentFields<GameSceneManager>& fields) {
    fields.Check(CheckStageData)
        .Field("m_stageIndex", &GameSceneManager::m_stageIndex)
        .Field("m_boxSpawnBoundsBottomLeft", &GameSceneManager::m_boxSpawnBoundsBottomLeft)
        .Field("m_boxSpawnBoundsTopRight", &GameSceneManager::m_boxSpawnBoundsTopRight)
        .Field("m_mist", &GameSceneManager::m_mist)
        .Field("m_portals", &GameSceneManager::m_portals)
        .Field("m_bossSpawnThreshold", &GameSceneManager::m_bossSpawnThreshold)
        .Field("m_playerPre", &GameSceneManager::m_playerPre)
        .Field("m_level", &GameSceneManager::m_level);
}

void GameSceneManager::DeclareActions(engine::ComponentActions<GameSceneManager>& actions) {
    actions.Action("NewRound", &GameSceneManager::NewRound)
        .Action("Pause", &GameSceneManager::Pause)
        .Action("Unpause", &GameSceneManager::Unpause)
        .Action("ReturnToTitle", &GameSceneManager::ReturnToTitle);
}

void GameSceneManager::OnCreate() {
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    // When another controller already holds the place, this one stops before it subscribes to
    // anything; otherwise each event would be handled twice. Start leaves early for the same
    // reason.
    if (manager != nullptr && !ClaimSoleInstance<RoundState>(manager->m_gameScene, *this)) {
        return;
    }
    ListenToRun();
    if (manager != nullptr) {
        // The index is checked at run time as well, since it is used to look into the table. With
        // a bad index the error is logged and m_bgmName keeps its value.
        if (manager->m_stageData != nullptr && m_stageIndex >= 0 &&
            m_stageIndex < static_cast<int32_t>(manager->m_stageData->data.size())) {
            m_bgmName = manager->m_stageData->data[static_cast<size_t>(m_stageIndex)].m_bgm;
        } else {
            engine::Log::Error("{}: m_stageIndex {} has no entry in the stage table", Name(), m_stageIndex);
        }
    }
    // Lets the first NewRound, called by Start, begin a run; without it that call would only
    // unpause.
    m_sessionFirstGame = true;
}

// Compares the raw arrays of the component with each other and with the stage table, as the
// lengths depend on one another and cannot be judged field by field. The Enter scopes name the
// field and the index that a failure is reported under.
void GameSceneManager::CheckStageData(const engine::Json& component, engine::DecodeContext& context) {
    // A field the file leaves out keeps the member's (empty) default.
    auto count = [&](const char* key) { return component.contains(key) ? component[key].size() : size_t{0}; };
    const size_t levels = count("m_boxSpawnBoundsBottomLeft");
    if (levels == 0 || count("m_boxSpawnBoundsTopRight") != levels) {
        auto field = context.Enter("m_boxSpawnBoundsBottomLeft");
        context.Fail(
            fmt::format("m_boxSpawnBoundsBottomLeft and m_boxSpawnBoundsTopRight need one corner per level "
                        "each, at least one level ({} and {} given)",
                        levels, count("m_boxSpawnBoundsTopRight")));
    }
    for (size_t level = 0; level < levels; ++level) {
        auto field = context.Enter("m_boxSpawnBoundsTopRight");
        auto corner = context.Enter(level);
        const engine::Vec2 low =
            engine::FieldCodec<engine::Vec2>::Decode(component["m_boxSpawnBoundsBottomLeft"][level], context);
        const engine::Vec2 high =
            engine::FieldCodec<engine::Vec2>::Decode(component["m_boxSpawnBoundsTopRight"][level], context);
        // Equal coordinates pass, so an area may shrink to a line or a point.
        if (high.x < low.x || high.y < low.y) {
            context.Fail(
                fmt::format("level {}'s top-right corner ({}, {}) lies below or left of its bottom-left "
                            "corner ({}, {})",
                            level, high.x, high.y, low.x, low.y));
        }
    }
    // LevelRefresh opens the portal at m_level + 1. With 3 levels the last index is 2, so it
    // reaches portal 3 and needs 4 entries.
    if (count("m_portals") < levels + 1) {
        auto field = context.Enter("m_portals");
        context.Fail(fmt::format("needs one portal more than there are levels ({} levels, {} portals)",
                                 levels, count("m_portals")));
    }
    // The last level may go without mist: 3 levels need at least 2 entries, and LevelRefresh skips
    // an index beyond the list.
    if (count("m_mist") + 1 < levels) {
        auto field = context.Enter("m_mist");
        context.Fail(fmt::format("needs an entry for every level before the last ({} levels, {} given)",
                                 levels, count("m_mist")));
    }
    const auto* stages =
        context.Assets() != nullptr ? context.Assets()->Find<StageData>("StageData") : nullptr;
    // A left-out index counts as 0. The check is skipped when no stage table can be found.
    const int64_t index = component.value("m_stageIndex", int64_t{0});
    if (stages != nullptr && (index < 0 || index >= static_cast<int64_t>(stages->data.size()))) {
        auto field = context.Enter("m_stageIndex");
        context.Fail(
            fmt::format("no stage at index {} of StageData ({} stages)", index, stages->data.size()));
    }
}

bool GameSceneManager::IsRegistered() const {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    // Without a game manager there is nobody to register with, so the controller counts as the
    // registered one.
    return manager == nullptr || manager->m_gameScene.Get() == this;
}

void GameSceneManager::Start() {
    if (!IsRegistered()) {
        return;
    }
    // Must come before NewRound, which places, arms and activates the player through m_player.
    if (engine::SceneObject* player = m_playerPre.Get()) {
        player->SetActive(true);
        m_player = player->GetComponent<Player>();
    }
    if (m_level >= 0 && m_level < static_cast<int32_t>(m_mist.size())) {
        SetObjectActive(m_mist[static_cast<size_t>(m_level)], true);
    }
    NewRound();
}

// Serves two cases: while a run is going on it only resumes play, and on the first call or after a
// game over it starts a run. m_level is left alone, so a retry begins on the level where the last
// run ended.
void GameSceneManager::NewRound() {
    if (!m_gameOver && !m_sessionFirstGame) {
        Unpause();
        return;
    }
    m_sessionFirstGame = false;
    m_gameOver = false;
    m_won = false;
    // Only now: Unpause refuses while the game over stands.
    Unpause();
    m_score = 0;
    // Read again for each run, so a hi-score raised by the last one is the mark to beat. Without a
    // record the mark is 0.
    const int32_t* stored = StoredHiScore();
    m_hiScore = stored != nullptr ? *stored : 0;
    // Done before the shine and the RoundStarted event, so the pool is cleared before the new run
    // takes anything from it.
    if (ObjectPooler* pooler = ObjectPooler::Of(GetWorld()).m_pooler.Get()) {
        pooler->ClearPool();
    }
    PlayStageBGM();
    if (Player* player = m_player.Get()) {
        // The player is moved to the origin before it is activated, so after a death it comes back
        // at the start point and not where it fell.
        player->GetTransform().SetPosition(engine::Vec3{});
        player->GetObject().SetActive(true);
        // Reads the save again, so a weapon unlocked at the last game over can come out of this
        // run's boxes. The run itself starts with entry 0.
        player->RefreshAvailableWeapons();
        player->EquipWeapon(0, true);
    }
    SetZoomMode(false);
    SpawnPooled(GetWorld(), kBoxShine, m_player ? m_player->GetTransform().Position().XY() : engine::Vec2{});
    // The spawner places the first box and starts the bursts; the screens close, the HUD shows the
    // run's indicators.
    GetWorld().Channel().Publish(RoundStarted{m_level});
    // A run lost during a boss fight leaves the flag set, as GameOver does not touch it.
    m_bossActive = false;
}

// Finds the save's record of this stage by the stage's name, not by its index. Returns null when
// the manager, the save, the stage table, the entry or the record is missing; callers must check.
SaveData::Save::StageRecord* GameSceneManager::StageRecord() const {
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    SaveData* save = manager != nullptr ? manager->m_saveData.Get() : nullptr;
    if (save == nullptr || manager->m_stageData == nullptr) {
        return nullptr;
    }
    const auto& stages = manager->m_stageData->data;
    if (m_stageIndex < 0 || m_stageIndex >= static_cast<int32_t>(stages.size())) {
        return nullptr; // CheckStageData and OnCreate report the missing entry
    }
    const std::string& name = stages[static_cast<size_t>(m_stageIndex)].m_name;
    SaveData::Save::StageRecord* record = save->m_loadedSave.FindStageRecord(name);
    if (record == nullptr) {
        engine::Log::Error("{}: the save has no record for stage \"{}\"", Name(), name);
    }
    return record;
}

// Points into the loaded save itself, at the hard or the normal score by the session's mode, so
// that RaiseHiScore can write through it. A record implies a manager, which is why the manager is
// used unchecked below.
int32_t* GameSceneManager::StoredHiScore() const {
    SaveData::Save::StageRecord* record = StageRecord();
    if (record == nullptr) {
        return nullptr;
    }
    return GameManager::Of(GetWorld()).m_game->m_sessionConfig.m_hardMode ? &record->m_hiScoreHard
                                                                          : &record->m_hiScore;
}

bool GameSceneManager::RaiseHiScore() {
    // A tie is no record: with a hi-score of 20, a score of 20 returns false and 21 becomes the
    // new mark.
    if (m_score <= m_hiScore) {
        return false;
    }
    m_hiScore = m_score;
    // Changes only the save in memory. Without a record the new mark still holds in m_hiScore and
    // still counts as a record.
    if (int32_t* stored = StoredHiScore()) {
        *stored = m_hiScore;
    }
    return true;
}

void GameSceneManager::IncrementScore() {
    // Stops at the largest value instead of wrapping round to a negative score.
    m_score = Utils::SaturatingAdd(m_score, 1);
    Player* player = m_player.Get();
    // The weapon is swapped before the event goes out, so BoxCollected carries the index now held,
    // or -1 when there is no player.
    const int32_t weapon = player != nullptr ? player->EquipRandomAvailableWeapon() : -1;
    PlaySFX(GetWorld(), kBoxSound);
    // The HUD shows the score and the weapon's name; the spawner places the next box or a boss.
    GetWorld().Channel().Publish(BoxCollected{m_score, weapon});
}

void GameSceneManager::PlayStageBGM() {
    PlayBGM(GetWorld(), m_bgmName);
}

// Moves on one level and brings mist and portal into line. With 3 levels and m_level 0, it becomes
// 1, LevelReached{1} goes out, mist 0 is hidden, mist 1 is shown and portal 2 opens. On the last
// level the number stays and no event is sent, but the mist and portal steps run again.
void GameSceneManager::LevelRefresh() {
    const int32_t last = LevelCount() - 1;
    if (m_level < last) {
        ++m_level;
        GetWorld().Channel().Publish(LevelReached{m_level});
    }
    const auto mist = static_cast<int32_t>(m_mist.size());
    if (m_level - 1 >= 0 && m_level - 1 < mist) {
        SetObjectActive(m_mist[static_cast<size_t>(m_level - 1)], false);
    }
    if (m_level >= 0 && m_level < mist) {
        SetObjectActive(m_mist[static_cast<size_t>(m_level)], true);
    }
    const auto portal = static_cast<size_t>(m_level + 1);
    if (portal < m_portals.size()) {
        if (Portal* opened = m_portals[portal].Get()) {
            opened->GetObject().SetActive(true);
            opened->SetFlash(false);
        }
    }
}

void GameSceneManager::GameOver() {
    if (StageHud* hud = Hud()) {
        // The killing hit comes before the game over in the event log.
        hud->WatchPlayerLives();
    }
    // Set before anything is published, so that from here on Pause and Unpause do nothing and
    // NewRound starts a new run.
    m_gameOver = true;
    // Time is set running directly, as Unpause refuses once the flag above is set; no RunResumed
    // is sent.
    GetWorld().GetTime().SetTimeScale(1.0f);
    m_paused = false;
    // Raised before the event is built, so RunLost already carries the new mark: beating 20 with
    // 25 sends 25 as both score and hi-score.
    const bool newHiScore = RaiseHiScore();
    // The spawner stops the bursts, the HUD hides its indicators, the game-over screen follows.
    GetWorld().Channel().Publish(RunLost{m_score, m_hiScore, newHiScore});
}

engine::Routine GameSceneManager::GameWin() {
    if (m_gameOver) {
        // The dying body can still slide into the win zone: a run that is lost is not won.
        co_return;
    }
    // Makes sure time runs, even if the game was paused, before the routine waits.
    GetWorld().GetTime().SetTimeScale(1.0f);
    m_paused = false;
    co_await engine::WaitForSeconds{kWinScreenDelay};
    // The player's colliders may each start this routine; the run is won once, and the win screen
    // follows.
    if (!m_won) {
        // Several routines can be waiting at once, as none has set the flag yet; the first to wake
        // sets it and the others end without an event.
        m_won = true;
        GetWorld().Channel().Publish(RunWon{m_score});
    }
}

void GameSceneManager::Pause() {
    if (m_gameOver) {
        return;
    }
    // Noted before the flag changes, so a second Pause keeps time stopped but sends no second
    // RunPaused.
    const bool pausing = !m_paused;
    GetWorld().GetTime().SetTimeScale(0.0f);
    m_paused = true;
    // StageScreens opens the pause menu with the pointer.
    if (pausing) {
        GetWorld().Channel().Publish(RunPaused{m_level});
    }
}

void GameSceneManager::Unpause() {
    if (m_gameOver) {
        return;
    }
    // The counterpart of the test in Pause: NewRound also calls this on a game that is not paused,
    // and then no RunResumed goes out.
    const bool resuming = m_paused;
    GetWorld().GetTime().SetTimeScale(1.0f);
    m_paused = false;
    // StageScreens closes the pause menu.
    if (resuming) {
        GetWorld().Channel().Publish(RunResumed{m_level});
    }
}

void GameSceneManager::ReturnToTitle() {
    StopBGM(GetWorld());
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager != nullptr) {
        if (LoadingScreen* loading = manager->m_loadingScreen.Get()) {
            loading->LoadScene(kTitleScene);
            // Leaves here so that the direct load below does not load the title a second time.
            return;
        }
    }
    // A stage started on its own (from the command line) may have no loading screen to go through.
    engine::SceneManager::Of(GetWorld()).LoadScene(kTitleScene);
}

void GameSceneManager::SetZoomMode(bool wide) {
    // A stage without a zoom camera ignores the request.
    if (ZoomCamera2D* camera = ZoomCamera2D::Of(GetWorld()).Instance.Get()) {
        camera->zoommode = wide ? ZoomCamera2D::ZoomMode::Wide : ZoomCamera2D::ZoomMode::Normal;
    }
}

GameSceneManager* StageController(engine::World& world) {
    // Gives null when the world's game scene is absent or is another kind of RoundState.
    return dynamic_cast<GameSceneManager*>(GameScene(world));
}

std::optional<RoundState::SpawnArea> GameSceneManager::LevelSpawnArea(int32_t level) const {
    const auto index = static_cast<size_t>(level);
    // The sign is tested first: a negative level turns into a huge index in the cast, which must
    // not be used.
    if (level < 0 || index >= m_boxSpawnBoundsBottomLeft.size() || index >= m_boxSpawnBoundsTopRight.size()) {
        return std::nullopt;
    }
    return SpawnArea{m_boxSpawnBoundsBottomLeft[index], m_boxSpawnBoundsTopRight[index]};
}

bool GameSceneManager::GameOverScreenShown() const {
    const StageScreens* screens = Screens();
    return screens != nullptr && screens->GameOverScreenShown();
}

StageHud* GameSceneManager::Hud() const {
    // The HUD, the spawner and the screens are looked up on this same object and may be absent, so
    // callers test for null.
    return GetObject().GetComponent<StageHud>();
}

StageSpawner* GameSceneManager::Spawner() const {
    return GetObject().GetComponent<StageSpawner>();
}

StageScreens* GameSceneManager::Screens() const {
    return GetObject().GetComponent<StageScreens>();
}

engine::SceneObject* GameSceneManager::Target() const {
    const StageSpawner* spawner = Spawner();
    // The target belongs to the spawner, as the crosshair does to the HUD; both read as null when
    // their owner is missing.
    return spawner != nullptr ? spawner->m_target.Get() : nullptr;
}

engine::SceneObject* GameSceneManager::Crosshair() const {
    const StageHud* hud = Hud();
    return hud != nullptr ? hud->m_crosshair.Get() : nullptr;
}

engine::SceneObject* GameSceneManager::PlayerObject() const {
    Player* player = m_player.Get();
    return player != nullptr ? &player->GetObject() : nullptr;
}

void GameSceneManager::ListenToRun() {
    m_eventLog.Listen(GetWorld());
    engine::EventChannel& channel = GetWorld().Channel();
    m_subscriptions.clear();
    // The handlers capture this and so rely on the controller being alive. BossSpawned raises
    // m_bossActive; OnBossKilled and NewRound lower it.
    m_subscriptions.push_back(
        channel.Subscribe<BossSpawned>([this](const BossSpawned&) { m_bossActive = true; }));
    m_subscriptions.push_back(
        channel.Subscribe<BossKilled>([this](const BossKilled& killed) { OnBossKilled(killed); }));
    // Heard here, not on the player: the game-over screen's wait outlives the death sequence
    // deactivating the player.
    m_subscriptions.push_back(channel.Subscribe<PlayerDied>([this](const PlayerDied&) { GameOver(); }));
    m_subscriptions.push_back(
        channel.Subscribe<WinZoneReached>([this](const WinZoneReached&) { StartRoutine(GameWin()); }));
}

void GameSceneManager::OnBossKilled(const BossKilled& killed) {
    // A boss that finishes dying after the player's death has won nothing for the lost run: the
    // retry would start a level further on (the spawner drops its box only for a run going on).
    if (!m_gameOver) {
        LevelRefresh();
    }
    // From here on the steps apply to a lost run too: the stage music, the boss flag and the zoom
    // go back whether or not the level advanced.
    PlayStageBGM();
    m_bossActive = false;
    if (ZoomCamera2D::Of(GetWorld()).Instance) {
        SetZoomMode(false);
    } else {
        engine::Log::Error("{}: the stage has no zoom camera to return to its normal zoom after {}", Name(),
                           killed.boss);
    }
}

} // namespace game
