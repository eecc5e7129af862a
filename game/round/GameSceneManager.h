#pragma once

#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "game/core/RoundState.h"
#include "game/persistence/SaveData.h"
#include "game/round/RunEventLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
} // namespace engine

namespace game {

struct BossKilled;
class Player;
class Portal;
class StageHud;
class StageScreens;
class StageSpawner;

// The controller of one run in a stage scene: the RoundState that GameScene(world) returns, reached from
// outside round/ only through that and through the run's events (RunEvents.h). It holds the run's
// state: it places and activates the player, keeps the score, the hi-score and the level, opens the
// levels one by one, ends the run with a game over or a win, and pauses and resumes it. What it does
// is told as events.
//
// Beside it on the stage's object, each part with one concern hears those events: StageSpawner places
// the boxes and bosses and releases the enemy bursts, StageScreens opens and closes the pause and
// result screens, StageHud keeps the HUD and the screen shakes.
class GameSceneManager : public RoundState {
public:
    // Set per stage scene.
    int32_t m_stageIndex = 0;
    // Per level, the corners of the rectangle in which boxes and bosses appear; the number of levels
    // is the length of these lists.
    std::vector<engine::Vec2> m_boxSpawnBoundsBottomLeft;
    std::vector<engine::Vec2> m_boxSpawnBoundsTopRight;
    // Per level, the mist shown while that level is current (the last level may have none).
    std::vector<engine::Ref<engine::SceneObject>> m_mist;
    // In opening order: portal k + 1 opens when level k is reached.
    std::vector<engine::Ref<Portal>> m_portals;
    // A boss is due whenever the score is a whole multiple of it (0: never, but for the first box).
    int32_t m_bossSpawnThreshold = 0;
    // The player object placed in the scene, inactive until the stage starts.
    engine::Ref<engine::SceneObject> m_playerPre;

    // Run-time state.
    engine::Ref<Player> m_player;
    bool m_paused = false;
    // Current level, counted from 0; the scene may start at another one. Only LevelRefresh changes it.
    int32_t m_level = 0;
    // The player died in this run: enemies, bosses and boxes stop acting on it.
    bool m_gameOver = false;
    int32_t m_score = 0;
    // The stage's stored hi-score for the chosen difficulty; raised (and stored) at a game over.
    int32_t m_hiScore = 0;
    bool m_bossActive = false;
    std::string m_bgmName;
    bool m_sessionFirstGame = true;
    // The run was won (told once); a death after it still ends it in a game over.
    bool m_won = false;

    static void DeclareFields(engine::ComponentFields<GameSceneManager>& fields);
    static void DeclareActions(engine::ComponentActions<GameSceneManager>& actions);

    // Registers this controller with the game manager; a newcomer while another one lives removes
    // its own object.
    void OnCreate() override;
    // Activates the player and the current level's mist, and starts the first run.
    void Start() override;

    int32_t StageIndex() const override { return m_stageIndex; }
    int32_t Level() const override { return m_level; }
    int32_t LevelCount() const override { return static_cast<int32_t>(m_boxSpawnBoundsBottomLeft.size()); }
    std::optional<SpawnArea> LevelSpawnArea(int32_t level) const override;
    bool IsPaused() const override { return m_paused; }
    bool IsGameOver() const override { return m_gameOver; }
    bool BossActive() const override { return m_bossActive; }
    bool GameOverScreenShown() const override;
    engine::SceneObject* PlayerObject() const override;
    engine::SceneObject* Crosshair() const override;
    engine::SceneObject* Target() const override;

    // Starts a run: also the retry after a game over. During a run (or after a win) it only unpauses.
    void NewRound();
    // A box was collected: a point, another weapon, the sound; the HUD shows them, the spawner places
    // the next box or a boss.
    void IncrementScore();
    void PlayStageBGM();
    // Advances one level (never beyond the last): the mist moves on and one more portal opens.
    void LevelRefresh();
    // The player died: the run is lost, and a new hi-score is stored.
    void GameOver();
    // The win routine, started on this controller when the player reaches the win zone.
    engine::Routine GameWin();
    void Pause();
    void Unpause();
    void ReturnToTitle();

    // Whether this controller is the stage's one: a newcomer that found a live one removes its object,
    // and it and the parts beside it do nothing until it is gone.
    bool IsRegistered() const;
    // The parts beside the controller on its object, or none.
    StageHud* Hud() const;
    StageSpawner* Spawner() const;
    StageScreens* Screens() const;
    // The stage camera's zoom: wide while a boss fights, normal otherwise.
    void SetZoomMode(bool wide);

private:
    // The rules of a stage scene's data, checked when the scene file is read: one spawn rectangle per
    // level, a portal more than levels, a mist for each level but the last, an index of the stage
    // table.
    static void CheckStageData(const engine::Json& component, engine::DecodeContext& context);
    // The save's record of this stage, found by the name of the stage's table entry; none (logged)
    // without a manager, a save, an entry or a record.
    SaveData::Save::StageRecord* StageRecord() const;
    // The save's hi-score of this stage for the chosen difficulty, or none.
    int32_t* StoredHiScore() const;
    // A score above the hi-score becomes the hi-score, also in the save's record; true if it did.
    bool RaiseHiScore();
    // Hears what the bosses, the player and the win zone tell the run.
    void ListenToRun();
    // A boss finished dying: unless the run is lost, the next level; then the stage's music and the
    // normal zoom again.
    void OnBossKilled(const BossKilled& killed);

    // Written first, so that an event's line comes before the lines of what it sets off.
    RunEventLog m_eventLog;
    std::vector<engine::Subscription> m_subscriptions;
};

// The loaded stage's controller, for the stage's own objects (its box, portals, win zone and result
// screens); none as GameScene() says.
GameSceneManager* StageController(engine::World& world);

} // namespace game
