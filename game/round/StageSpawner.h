#pragma once

#include "engine/core/Component.h"
#include "engine/core/EventChannel.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/data/Template.h"
#include "game/core/GameData.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
} // namespace engine

namespace game {

class GameSceneManager;
class HealthBar;

// What comes into the stage during a run, beside the GameSceneManager on the stage's object: one box at
// a time at a free spot of the current level, a boss instead when the score calls for one, and the
// endless bursts of enemies out of the open portals. It hears the run's events: a run starting places
// the first box and starts the bursts, a box collected places the next one (or a boss), a boss killed
// drops a box where it ended, and a lost or won run stops the bursts.
class StageSpawner : public engine::Component {
public:
    const engine::Template* m_boxPrefab = nullptr;
    float m_boxSpawnSafeDistance = 5.0f;
    float m_bossSpawnSafeDistance = 12.0f;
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
    engine::Ref<HealthBar> m_bossBar;
    // The win zone of the last level, where the compass points there.
    engine::Ref<engine::SceneObject> m_winZone;

    // Run-time state.
    // What the compass points at: the box or boss placed last, or in the last level the win zone.
    engine::Ref<engine::SceneObject> m_target;
    const EnemyData* m_enemyData = nullptr;
    // Enemy table indices, each repeated by its weight: a uniform draw is a weighted draw.
    std::vector<int32_t> m_enemyDataIndices;
    const BossData* m_bossData = nullptr;
    // Bosses not yet drawn in this cycle.
    std::vector<int32_t> m_bossIndexPool;
    engine::RoutineHandle m_enemySpawnLoopCoroutine;

    static void DeclareFields(engine::ComponentFields<StageSpawner>& fields);

    // Finds the run beside it and the enemy and boss tables, and starts hearing the run.
    void OnCreate() override;

    // Places the next box, or a boss when one is due, at a free spot of the current level.
    void ProgressionSpawn();
    void SpawnBox(engine::Vec2 position);
    void SpawnBoss(engine::Vec2 position);
    // Refills the deck of bosses with every boss that is neither disabled nor special.
    void GenerateBossPool();
    // Endlessly: a portal flashes for the spawn interval, then releases a burst of enemies.
    engine::Routine EnemySpawnLoop();

private:
    // The box template must be set: without it no box can be placed.
    static void CheckSpawnData(const engine::Json& component, engine::DecodeContext& context);
    // A run started: the boss bar hidden, the first box, the enemy pool and the boss deck built
    // again, the bursts started.
    void OnRoundStarted();
    // Ends the bursts and every portal's warning.
    void StopSpawning();
    void StopPortalFlashes();
    // A spot of the current level's spawn rectangle clear of walls and bounds and at least
    // safeDistance from the player.
    engine::Vec2 FindSpawnSpot(float safeDistance);
    void BuildEnemyPool();
    // The first level of a run in normal mode, which gives a newcomer room to learn the controls.
    bool InFirstLevelOfNormalRun() const;
    float SpawnInterval() const;
    // Whether the first level of a normal run still holds its boss back.
    bool BossHeldBack() const;

    engine::Ref<GameSceneManager> m_run;
    std::vector<engine::Subscription> m_subscriptions;
    // The game time the current run started at.
    double m_runStartTime = 0.0;
};

} // namespace game
