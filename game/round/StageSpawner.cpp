/*
 * Decides what appears in the stage and when. Boxes and bosses follow a chain of events: a round
 * start or a collected box leads to ProgressionSpawn, which places the next box or a boss, and a
 * killed boss leaves a box that carries the chain on. Enemies come from a separate routine that
 * runs on time, flashing a portal and then releasing a burst from it. Both draw from index lists
 * built at the round start, and the newest box or boss becomes m_target.
 */
#include "game/round/StageSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/AudioServices.h"
#include "game/core/CodeNames.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/RunEvents.h"
#include "game/round/GameSceneManager.h"
#include "game/round/Portal.h"
#include "game/ui/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

namespace {
// Every spot tried costs two random draws, an overlap query and a distance test. A level whose
// rectangle has no free point at the safe distance from the player would otherwise never end the
// search, so after this many tries the farthest free spot found is taken instead.
constexpr int kSpotAttempts = 256;
// The square that must be clear of walls and bounds around a spot.
constexpr engine::Vec2 kSpotClearance{1.0f, 1.0f};
// Enemies of a burst appear within this distance of their portal.
constexpr float kBurstRadius = 0.5f;
const std::string kBossMusic = DeclareCodeName(NameTable::Music, "Boss");
// "BOSS/" and the boss's display name.
const engine::TextKey kBossTitle = engine::CodeTextKey("hud.boss_title");

template <class T> void SetComponentObjectActive(const engine::Ref<T>& component, bool active) {
    if (T* target = component.Get()) {
        target->GetObject().SetActive(active);
    }
}
} // namespace

void StageSpawner::DeclareFields(engine::ComponentFields<StageSpawner>& fields) {
    fields.Check(CheckSpawnData)
        .Field("m_boxPrefab", &StageSpawner::m_boxPrefab)
        .Field("m_boxSpawnSafeDistance", &StageSpawner::m_boxSpawnSafeDistance)
        .Field("m_bossSpawnSafeDistance", &StageSpawner::m_bossSpawnSafeDistance)
        .Field("m_baseSpawnInterval", &StageSpawner::m_baseSpawnInterval)
        .Field("m_levelSpawnIntervalMultiplier", &StageSpawner::m_levelSpawnIntervalMultiplier)
        .Field("m_firstLevelSpawnInterval", &StageSpawner::m_firstLevelSpawnInterval)
        .Field("m_firstLevelBossDelay", &StageSpawner::m_firstLevelBossDelay)
        .Field("m_bossBar", &StageSpawner::m_bossBar)
        .Field("m_winZone", &StageSpawner::m_winZone);
}

// Treats an absent key and an explicit null alike. SpawnBox still tests the prefab at run time and
// then places nothing.
void StageSpawner::CheckSpawnData(const engine::Json& component, engine::DecodeContext& context) {
    if (!component.contains("m_boxPrefab") || component["m_boxPrefab"].is_null()) {
        context.Fail("m_boxPrefab is not set: no box can be placed");
    }
}

// The early returns come before any subscription, so the handlers and the methods they call can
// use m_run without testing it. The enemy and boss tables belong to the manager and are only
// pointed to; without a manager they stay unset, which the pool builders allow for.
void StageSpawner::OnCreate() {
    m_run = GetObject().GetComponent<GameSceneManager>();
    if (!m_run) {
        engine::Log::Error("{}: a stage spawner needs the stage's GameSceneManager on its object", Name());
        return;
    }
    if (!m_run->IsRegistered()) {
        return; // beside a newcomer that found a live controller: its object is on its way out
    }
    if (const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get()) {
        m_enemyData = manager->m_enemyData;
        m_bossData = manager->m_bossData;
    }
    engine::EventChannel& channel = GetWorld().Channel();
    m_subscriptions.clear();
    m_subscriptions.push_back(
        channel.Subscribe<RoundStarted>([this](const RoundStarted&) { OnRoundStarted(); }));
    // ProgressionSpawn reads the score from the run, not from the event, so the run must have
    // counted the box before it publishes BoxCollected.
    m_subscriptions.push_back(
        channel.Subscribe<BoxCollected>([this](const BoxCollected&) { ProgressionSpawn(); }));
    m_subscriptions.push_back(channel.Subscribe<BossKilled>([this](const BossKilled& killed) {
        // A boss that finishes dying after the player's death drops nothing for the lost run.
        if (!m_run->m_gameOver) {
            SpawnBox(killed.position);
        }
    }));
    m_subscriptions.push_back(channel.Subscribe<RunLost>([this](const RunLost&) { StopSpawning(); }));
    m_subscriptions.push_back(channel.Subscribe<WinZoneReached>([this](const WinZoneReached&) {
        // A run that is lost is not won: its bursts have stopped already.
        if (!m_run->m_gameOver) {
            StopSpawning();
        }
    }));
}

// The order matters for the enemies: old warnings are switched off before the new loop lights its
// own, and the weighted list is ready before the loop draws from it. The boss list can come last,
// because ProgressionSpawn at a score of 0 places a box.
void StageSpawner::OnRoundStarted() {
    m_runStartTime = GetWorld().GetTime().GameTime();
    SetComponentObjectActive(m_bossBar, false);
    ProgressionSpawn();
    StopPortalFlashes();
    BuildEnemyPool();
    m_enemySpawnLoopCoroutine = StartRoutine(EnemySpawnLoop());
    GenerateBossPool();
}

// The routine is stopped first. It can then no longer switch off a warning it has lit, so the
// flashes are cleared for it.
void StageSpawner::StopSpawning() {
    StopRoutine(m_enemySpawnLoopCoroutine);
    StopPortalFlashes();
}

void StageSpawner::StopPortalFlashes() {
    // The stopped spawn routine may have been warning at any portal, not only the first.
    for (const engine::Ref<Portal>& portal : m_run->m_portals) {
        if (Portal* warning = portal.Get()) {
            warning->SetFlash(false);
        }
    }
}

// A boss is due at each multiple of the threshold: with 20, a score of 20 or 40 brings a boss and
// 21 a box. A boss held back at 20 is not made up for at 21; a box comes instead and the next
// chance is at 40. The test for 0 also avoids a division by zero.
void StageSpawner::ProgressionSpawn() {
    const int32_t score = m_run->m_score;
    const int32_t threshold = m_run->m_bossSpawnThreshold;
    // Truncating remainder; with a threshold of 0 the score itself decides, so only score 0 counts.
    const int32_t remainder = threshold == 0 ? score : score % threshold;
    const bool bossDue = remainder == 0 && (score == 0 || !BossHeldBack());
    // A score of 0 counts as due here, so the first box of a run uses the boss's safe distance
    // although no boss comes.
    const engine::Vec2 spot = FindSpawnSpot(bossDue ? m_bossSpawnSafeDistance : m_boxSpawnSafeDistance);
    if (score != 0 && bossDue) {
        SpawnBoss(spot);
    } else {
        SpawnBox(spot);
    }
}

// Tries random points in the level's rectangle and returns the first that is clear and far enough
// from the player. The level is clamped to the valid range first. If the safe distance is 10 and
// the free points found lie at 4, 7 and 6, the one at 7 is returned after the last try.
engine::Vec2 StageSpawner::FindSpawnSpot(float safeDistance) {
    const GameSceneManager& run = *m_run;
    const int32_t level = std::clamp(run.m_level, 0, std::max(run.LevelCount() - 1, 0));
    const std::optional<RoundState::SpawnArea> area = run.LevelSpawnArea(level);
    // Without a rectangle, or with corner lists of different lengths, there is nothing to search
    // and a default position is returned.
    if (!area || run.m_boxSpawnBoundsTopRight.size() != run.m_boxSpawnBoundsBottomLeft.size()) {
        return {};
    }
    const engine::Vec2 low = area->bottomLeft;
    const engine::Vec2 high = area->topRight;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    const uint16_t blocking = physics.LayerMask({"Wall", "Bound"});
    const engine::SceneObject* playerObject = run.PlayerObject();
    const engine::Vec2 player =
        playerObject != nullptr ? playerObject->GetTransform().Position().XY() : engine::Vec2{};
    engine::Random& random = GetWorld().GetRandom();

    std::optional<engine::Vec2> farthestFree;
    // Starts below zero so that a free point exactly on the player, at distance 0, can still be
    // remembered.
    float farthest = -1.0f;
    engine::Vec2 spot;
    for (int attempt = 0; attempt < kSpotAttempts; ++attempt) {
        spot.x = random.Range(low.x, high.x);
        spot.y = random.Range(low.y, high.y);
        if (!physics.OverlapBox(spot, kSpotClearance, 0.0f, blocking).empty()) {
            continue;
        }
        const float distance = engine::Vec2::Distance(player, spot);
        if (distance >= safeDistance) {
            return spot;
        }
        if (distance > farthest) {
            farthest = distance;
            farthestFree = spot;
        }
    }
    engine::Log::Error(
        "{}: no free spot {} units from the player in level {}'s spawn rectangle after {} tries; "
        "placing it {}",
        Name(), safeDistance, level, kSpotAttempts,
        farthestFree ? "at the farthest free spot found" : "at the last spot tried, not free");
    return farthestFree.value_or(spot);
}

void StageSpawner::SpawnBox(engine::Vec2 position) {
    if (m_boxPrefab == nullptr) {
        return;
    }
    m_target = &GetWorld().Instantiate(*m_boxPrefab, engine::Vec3{position}, 0.0f, nullptr);
}

// While a boss is active this places nothing at all, not even a box. In the other cases where no
// boss can come, a box takes its place so that the run still has a target.
void StageSpawner::SpawnBoss(engine::Vec2 position) {
    if (m_run->m_bossActive) {
        return;
    }
    if (m_bossIndexPool.empty() || m_bossData == nullptr) {
        SpawnBox(position);
        return;
    }
    // The result is used directly as an index, so Range must leave out its upper end.
    const auto drawn =
        static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int32_t>(m_bossIndexPool.size())));
    const int32_t boss = m_bossIndexPool[drawn];
    // Drawn bosses leave the list, so none repeats until all have had a turn. With three bosses
    // the first three draws differ and the fourth starts a new set. The list is refilled as soon
    // as it runs out, so finding it empty above means no boss is eligible.
    m_bossIndexPool.erase(m_bossIndexPool.begin() + static_cast<std::ptrdiff_t>(drawn));
    if (m_bossIndexPool.empty()) {
        GenerateBossPool();
    }
    const BossData::BossDataEntry& entry = m_bossData->data[static_cast<size_t>(boss)];
    engine::SceneObject* spawned = SpawnPooled(GetWorld(), "Boss_" + entry.m_name, position);
    if (spawned == nullptr) {
        // The pool has logged the missing entry; a box keeps the run going instead of ending it here.
        SpawnBox(position);
        return;
    }
    if (HealthBar* bar = m_bossBar.Get()) {
        bar->Setup(*spawned, kBossTitle, {entry.m_displayName});
    }
    // Target, music and zoom change only after the pool has delivered a boss; the box fallback
    // above leaves music and zoom untouched.
    m_target = spawned;
    PlayBGM(GetWorld(), kBossMusic);
    m_run->SetZoomMode(true);
}

// Keeps positions in the boss table rather than copies of the entries, leaving out disabled and
// special bosses.
void StageSpawner::GenerateBossPool() {
    m_bossIndexPool.clear();
    if (m_bossData == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_bossData->data.size(); ++i) {
        const auto& entry = m_bossData->data[i];
        if (!entry.m_disabled && !entry.m_specialBoss) {
            m_bossIndexPool.push_back(static_cast<int32_t>(i));
        }
    }
}

// Each entry's index is stored as many times as its weight, so a plain draw is already weighted:
// weights 3 and 1 give 0, 0, 0, 1 and chances of 75 and 25 percent. Weights of 0 or less add
// nothing.
void StageSpawner::BuildEnemyPool() {
    m_enemyDataIndices.clear();
    if (m_enemyData != nullptr) {
        for (size_t i = 0; i < m_enemyData->data.size(); ++i) {
            const auto& entry = m_enemyData->data[i];
            if (!entry.m_disabled) {
                m_enemyDataIndices.insert(m_enemyDataIndices.end(),
                                          static_cast<size_t>(std::max(entry.m_weight, 0)),
                                          static_cast<int32_t>(i));
            }
        }
    }
    if (m_enemyDataIndices.empty()) {
        engine::Log::Error("{}: no enabled enemy entry has a weight above 0: the portals release nothing",
                           Name());
    }
}

// Without a manager the run counts as a normal one.
bool StageSpawner::InFirstLevelOfNormalRun() const {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    return m_run->m_level == 0 && (manager == nullptr || !manager->m_sessionConfig.m_hardMode);
}

// A first-level interval of 0 or less means it is not set, and the general product is used. That
// product does not depend on the level number.
float StageSpawner::SpawnInterval() const {
    if (InFirstLevelOfNormalRun() && m_firstLevelSpawnInterval > 0.0f) {
        return m_firstLevelSpawnInterval;
    }
    return m_baseSpawnInterval * m_levelSpawnIntervalMultiplier;
}

// Measured from the round start in game time. With a delay of 60, a boss due after 45 s is held
// back and one due at exactly 60 s is not.
bool StageSpawner::BossHeldBack() const {
    return InFirstLevelOfNormalRun() &&
           GetWorld().GetTime().GameTime() - m_runStartTime < static_cast<double>(m_firstLevelBossDelay);
}

// Each pass picks a portal, lets it flash for the whole interval as a warning, then releases a
// burst there. Two portals are open at level 0, three at level 1, up to as many as the stage has.
// The wait comes before every continue, so a stage without portals does not spin.
engine::Routine StageSpawner::EnemySpawnLoop() {
    engine::Random& random = GetWorld().GetRandom();
    const GameSceneManager& run = *m_run;
    while (!run.m_gameOver) {
        const int32_t open = std::min(run.m_level + 2, static_cast<int32_t>(run.m_portals.size()));
        const engine::Ref<Portal> portal =
            open > 0 ? run.m_portals[static_cast<size_t>(random.Range(0, open))] : engine::Ref<Portal>();
        if (portal) {
            portal->SetFlash(true);
        }
        co_await engine::WaitForSeconds{SpawnInterval()};
        // Tested again because the portal may have gone during the wait.
        if (!portal) {
            continue;
        }
        portal->SetFlash(false);
        if (m_enemyDataIndices.empty()) {
            continue;
        }
        // The list is not empty at this point, which means the enemy table was present when
        // BuildEnemyPool filled it.
        const auto drawn =
            static_cast<size_t>(random.Range(0, static_cast<int32_t>(m_enemyDataIndices.size())));
        const auto& entry = m_enemyData->data[static_cast<size_t>(m_enemyDataIndices[drawn])];
        // The 1 added before rounding and taken off after it changes which way halves go. A base
        // of 2 at level 3 with 0.5 per level gives 4.5, rounded to 4, so 3 enemies; rounding 3.5
        // directly would give 4. A result of 0 or less releases nothing.
        const float base = random.Range(entry.m_spawnMin, entry.m_spawnMax);
        // Halves go to the even neighbour (the default rounding mode).
        const auto count =
            static_cast<int32_t>(std::nearbyint(
                base + entry.m_spawnMultiplierPerLevel * static_cast<float>(run.m_level) + 1.0f)) -
            1;
        const engine::Vec2 origin = portal->GetTransform().Position().XY();
        // The name must match a pool entry exactly, prefix included; bosses use "Boss_" in the
        // same way.
        const std::string poolName = "Enemy_" + entry.m_name;
        for (int32_t i = 0; i < count; ++i) {
            SpawnPooled(GetWorld(), poolName, origin + random.InsideUnitCircle() * kBurstRadius);
        }
    }
}

} // namespace game
