#pragma once

#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "game/core/GameData.h"
#include "game/core/RoundState.h"
#include "game/persistence/SaveData.h"
#include "game/round/RunEventLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

struct BossKilled;
class HealthBar;
class NewWeaponLabel;
class Player;
class Portal;
class StageHud;

// The controller of one run in a stage scene: the RoundState that GameScene(world) returns, reached from
// outside round/ only through that and through the run's events (RunEvents.h). It places and
// activates the player, keeps the score and the level, paces the run with boxes, enemy bursts from
// the portals and bosses, ends it with a game over or a win, pauses and resumes, and keeps the
// stage's HUD (StageHud) in step with the run.
//
// The implementation is split by concern: the run's lifecycle (GameSceneManager.cpp) and the spawning
// of boxes, bosses and enemies (GameSceneSpawning.cpp); the HUD with the screen shakes is StageHud,
// beside it on the stage's object.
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
    engine::Ref<engine::SceneObject> m_winZone;
    const engine::Template* m_boxPrefab = nullptr;
    float m_boxSpawnSafeDistance = 5.0f;
    float m_bossSpawnSafeDistance = 12.0f;
    // A boss is due whenever the score is a whole multiple of it (0: never, but for the first box).
    int32_t m_bossSpawnThreshold = 0;
    float m_baseSpawnInterval = 3.0f;
    float m_levelSpawnIntervalMultiplier = 0.9f;
    // The spawn interval of the first level in normal mode, longer for a newcomer's first minutes
    // (0: the usual interval there too). Hard mode always uses the usual one.
    float m_firstLevelSpawnInterval = 0.0f;
    // In the first level of a normal run no boss comes before this many seconds of the run have
    // passed: a boss due sooner is a box instead, and the boss comes at the next score due after it
    // (0: no wait). A newcomer gets a minute with the controls before the first boss; hard mode
    // never waits.
    float m_firstLevelBossDelay = 0.0f;
    engine::Ref<engine::Text> m_scoreCounter;
    engine::Ref<HealthBar> m_bossBar;
    engine::Ref<NewWeaponLabel> m_newWeaponLabel;
    engine::Ref<engine::SceneObject> m_pauseMenu;
    engine::Ref<engine::SceneObject> m_gameOverMenu;
    engine::Ref<engine::SceneObject> m_gameWinMenu;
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
    // The stage's stored hi-score for the chosen difficulty; raised by the game-over screen.
    int32_t m_hiScore = 0;
    bool m_bossActive = false;
    std::string m_bgmName;
    bool m_sessionFirstGame = true;
    // The result screens have added this run's score to the save; a run is counted only once, also
    // when the player dies after a win.
    bool m_runRecorded = false;
    // What the compass points at: the box, the boss, or in the last level the win zone.
    engine::Ref<engine::SceneObject> m_target;
    const EnemyData* m_enemyData = nullptr;
    // Enemy table indices, each repeated by its weight: a uniform draw is a weighted draw.
    std::vector<int32_t> m_enemyDataIndices;
    const BossData* m_bossData = nullptr;
    // Bosses not yet drawn in this cycle.
    std::vector<int32_t> m_bossIndexPool;
    engine::RoutineHandle m_enemySpawnLoopCoroutine;

    static void DeclareFields(engine::ComponentFields<GameSceneManager>& fields);
    static void DeclareActions(engine::ComponentActions<GameSceneManager>& actions);

    // Registers this controller with the game manager; a newcomer while another one lives removes
    // its own object.
    void OnCreate() override;
    // Activates the player and the current level's mist, and starts the first run.
    void Start() override;

    int32_t StageIndex() const override { return m_stageIndex; }
    int32_t Level() const override { return m_level; }
    std::optional<SpawnArea> LevelSpawnArea(int32_t level) const override;
    bool IsPaused() const override { return m_paused; }
    bool IsGameOver() const override { return m_gameOver; }
    bool BossActive() const override { return m_bossActive; }
    bool GameOverScreenShown() const override;
    engine::SceneObject* PlayerObject() const override;
    engine::SceneObject* Crosshair() const override;
    engine::SceneObject* Target() const override { return m_target.Get(); }

    // Starts a run: also the retry after a game over. During a run (or after a win) it only unpauses.
    void NewRound();
    void ResetScore();
    // A box was collected: a point, another weapon, the label, the sound, the next box or a boss.
    void IncrementScore();
    void PlayStageBGM();
    // Advances one level (never beyond the last): the mist moves on and one more portal opens.
    void LevelRefresh();
    // The game-over routine, started on this controller by the dying player.
    engine::Routine GameOver();
    // The win routine, started on this controller by the win zone.
    engine::Routine GameWin();
    void Pause();
    void Unpause();
    void ReturnToTitle();

    // Places the next box, or a boss when one is due, at a free spot of the current level.
    void ProgressionSpawn();
    void SpawnBox(engine::Vec2 position);
    void SpawnBoss(engine::Vec2 position);
    // Refills the deck of bosses with every boss that is neither disabled nor special.
    void GenerateBossPool();
    // Endlessly: a portal flashes for the spawn interval, then releases a burst of enemies.
    engine::Routine EnemySpawnLoop();

    // The HUD beside the controller on its object, or none.
    StageHud* Hud() const;

    int32_t LevelCount() const override { return static_cast<int32_t>(m_boxSpawnBoundsBottomLeft.size()); }
    // The save's record of this stage, found by the name of the stage's table entry; none (logged)
    // without a manager, a save, an entry or a record.
    SaveData::Save::StageRecord* StageRecord() const;

private:
    // The rules of a stage scene's data, checked when the scene file is read: one spawn rectangle per
    // level, a portal more than levels, a mist for each level but the last, a box template, an index
    // of the stage table.
    static void CheckStageData(const engine::Json& component, engine::DecodeContext& context);
    // The save's hi-score of this stage for the chosen difficulty.
    int32_t StoredHiScore() const;
    // A spot of the current level's spawn rectangle clear of walls and bounds and at least
    // safeDistance from the player.
    engine::Vec2 FindSpawnSpot(float safeDistance);
    void BuildEnemyPool();
    void SetZoomMode(bool wide);
    void SetPointerVisible(bool visible);
    enum class ResultScreen { None, GameOver, Win };
    // Shows the one result screen (with the pointer it needs) and hides the other, or hides both.
    void ShowResultScreen(ResultScreen screen);
    bool ResultScreenShown() const;
    void StopPortalFlashes();
    // The first level of a run in normal mode, which gives a newcomer room to learn the controls.
    bool InFirstLevelOfNormalRun() const;
    float SpawnInterval() const;
    // Whether the first level of a normal run still holds its boss back.
    bool BossHeldBack() const;
    void ShowScore();
    // Hears what the bosses, the player and the weapons tell the run.
    void ListenToRun();
    // A boss finished dying: unless the run is lost, the next level and a box where it ended; then
    // the stage's music and the normal zoom again.
    void OnBossKilled(const BossKilled& killed);

    // Set for a newcomer that found a live controller and removed itself.
    bool m_duplicate = false;
    // Written first, so that an event's line comes before the lines of what it sets off.
    RunEventLog m_eventLog;
    std::vector<engine::Subscription> m_subscriptions;
    // The game time the current run started at.
    double m_runStartTime = 0.0;
};

// The loaded stage's controller, for the stage's own objects (its box, portals, win zone and result
// screens); none as GameScene() says.
GameSceneManager* StageController(engine::World& world);

} // namespace game
