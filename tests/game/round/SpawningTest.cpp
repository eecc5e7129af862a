/*
 * Checks what the stage places during a run and where: boxes and bosses as the score grows, bursts
 * of enemies as time passes, and what happens when a box is touched. Boxes and bosses are mostly
 * tested by setting a score and calling the spawner directly, while bursts are tested by stepping
 * frames past a known interval at 60 frames a second. Spots and draws are random, so tests repeat
 * them or check limits that hold for every outcome. Settings that apply from the start of a run
 * are made before the first frame, and a log capture has to exist before the step whose error it
 * should catch.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/Pickup.h"
#include "game/round/Portal.h"
#include "game/round/StageSpawner.h"
#include "game/ui/HealthBar.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/RoundFixture.h"
#include "tests/support/TestName.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using engine::Vec2;
using testing_support::RoundFixture;

using Boss = game::BossData::BossDataEntry;

// What ProgressionSpawn placed at a given score: a box or a boss, and how far from the player.
struct Placed {
    bool boss = false;
    float distance = 0.0f;
};

Placed SpawnAtScore(RoundFixture& fixture, int32_t score) {
    game::StageSpawner& spawner = fixture.Spawner();
    const size_t boxesBefore = fixture.Boxes().size();
    // Cleared so that a target left from an earlier call can't be measured as if this call had
    // placed it.
    spawner.m_target = nullptr;
    fixture.Scene().m_score = score;
    spawner.ProgressionSpawn();
    const engine::SceneObject* target = spawner.m_target.Get();
    EXPECT_NE(target, nullptr);
    // Exactly one more box means a box was placed, and anything else is reported as a boss. If
    // nothing was placed at all, the check on the target above fails and the distance is given as
    // 0.
    const bool box = fixture.Boxes().size() == boxesBefore + 1;
    const Vec2 player = fixture.Player().GetTransform().Position().XY();
    return {!box, target != nullptr ? Vec2::Distance(target->GetTransform().Position().XY(), player) : 0.0f};
}

// A boss threshold and a score, with what they should place. The distance is the least allowed
// between the spot and the player.
struct DueCase {
    int32_t threshold;
    int32_t score;
    bool boss;
    float safeDistance;
};

class BossDue : public testing::TestWithParam<DueCase> {};

TEST_P(BossDue, TheThresholdDecidesBossOrBoxAndTheDistanceFromThePlayer) {
    const DueCase& due = GetParam();
    RoundFixture fixture({.bossThreshold = due.threshold, .bosses = {{"A", false, false}}});
    fixture.Frames(1);
    // The spot is chosen at random, so one try could keep its distance by luck.
    for (int i = 0; i < 20; ++i) {
        const Placed placed = SpawnAtScore(fixture, due.score);
        EXPECT_EQ(placed.boss, due.boss);
        EXPECT_GE(placed.distance, due.safeDistance);
    }
}

// With a threshold of 5, scores 5 and 10 bring a boss, and 1 and 4 a box. A score of 0 gives a
// box, yet at the boss's distance of 12. A threshold of 0 brings no boss at all, and the remainder
// must not be taken with it, as that would divide by zero. With -1, a score of 1 still counts as
// due.
INSTANTIATE_TEST_SUITE_P(Scores, BossDue,
                         testing::Values(DueCase{5, 0, false, 12.0f}, DueCase{5, 1, false, 5.0f},
                                         DueCase{5, 4, false, 5.0f}, DueCase{5, 5, true, 12.0f},
                                         DueCase{5, 10, true, 12.0f}, DueCase{0, 0, false, 12.0f},
                                         DueCase{0, 5, false, 5.0f}, DueCase{-1, 1, true, 12.0f}),
                         [](const auto& tested) {
                             // The text has spaces and a minus sign, which gtest does not accept
                             // in test names, so it goes through TestName first.
                             return testing_support::TestName(fmt::format(
                                 "threshold {} score {}", tested.param.threshold, tested.param.score));
                         });

TEST(BossSpawning, TheFirstLevelOfANormalRunHoldsItsBossBackForItsDelay) {
    struct Case {
        const char* name;
        bool hard;
        int32_t startLevel;
        bool bossAtOnce;
    };
    const Case cases[] = {
        {"normal, first level: a box until the delay has passed", false, 0, false},
        {"hard, first level: the boss at once", true, 0, true},
        {"normal, second level: the boss at once", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture fixture({.startLevel = c.startLevel,
                              .bossThreshold = 5,
                              .hardMode = c.hard,
                              .bosses = {{"A", false, false}}});
        // Set before the first frame, so the delay of one second is in place when the run starts.
        fixture.Spawner().m_firstLevelBossDelay = 1.0f;
        fixture.Frames(1);
        const Placed early = SpawnAtScore(fixture, 5);
        EXPECT_EQ(early.boss, c.bossAtOnce);
        if (!c.bossAtOnce) {
            EXPECT_GE(early.distance, 5.0f) << "placed as a box";
            // With a threshold of 5, a score of 6 is not due in any case, so this is an ordinary
            // box.
            EXPECT_FALSE(SpawnAtScore(fixture, 6).boss);
            // 61 frames take the run just past the one-second delay.
            fixture.Frames(61);
            // The boss held back at 5 is not made up for as soon as the delay ends. At 7 there is
            // still a box, and the boss waits for the next multiple, 10.
            EXPECT_FALSE(SpawnAtScore(fixture, 7).boss) << "no boss until one is due";
            EXPECT_TRUE(SpawnAtScore(fixture, 10).boss) << "the next one due after the delay";
        }
    }
}

TEST(BossSpawning, NoBossNorBoxWhileABossIsAlive) {
    RoundFixture fixture({.bossThreshold = 5, .bosses = {{"A", false, false}}});
    fixture.Frames(1);
    // Set by hand, so the rule is tested without a real boss in the scene.
    fixture.Scene().m_bossActive = true;
    const size_t boxes = fixture.Boxes().size();
    fixture.Scene().m_score = 5;
    // Called directly because SpawnAtScore expects a target, and here nothing may be placed even
    // though a score of 5 is due.
    fixture.Spawner().ProgressionSpawn();
    EXPECT_EQ(fixture.Boxes().size(), boxes);
    EXPECT_EQ(fixture.ActiveCount("Boss_A"), 0);
}

TEST(BossSpawning, WithOnlySpecialOrDisabledBossesEveryDueBossIsABox) {
    // A threshold of 1 makes a boss due at scores 1 and 2. Neither entry may enter the pool, so it
    // is empty and a box has to fill in.
    RoundFixture fixture({.bossThreshold = 1, .bosses = {{"A", true, false}, {"B", false, true}}});
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Spawner().m_bossIndexPool.empty());
    EXPECT_FALSE(SpawnAtScore(fixture, 1).boss);
    EXPECT_FALSE(SpawnAtScore(fixture, 2).boss);
    EXPECT_EQ(fixture.ActiveCount("Boss_A") + fixture.ActiveCount("Boss_B"), 0);
}

TEST(BossSpawning, BossesAreDrawnLikeCardsAndTheDeckRefillsWhenEmpty) {
    RoundFixture fixture({.bosses = {{"A", false, false}, {"B", false, false}, {"C", false, false}}});
    fixture.Frames(1);
    game::StageSpawner& spawner = fixture.Spawner();
    // Three draws from three bosses have to bring each of them once. Independent random draws
    // would often repeat one.
    for (int i = 0; i < 3; ++i) {
        spawner.SpawnBoss({0.0f, 5.0f});
    }
    EXPECT_EQ(fixture.ActiveCount("Boss_A"), 1);
    EXPECT_EQ(fixture.ActiveCount("Boss_B"), 1);
    EXPECT_EQ(fixture.ActiveCount("Boss_C"), 1);
    EXPECT_EQ(spawner.m_bossIndexPool.size(), 3u) << "refilled as soon as the last card was drawn";
    EXPECT_TRUE(fixture.BossBar().GetObject().IsActiveSelf());
}

TEST(BossSpawning, ABossSetsUpTheBarTheMusicAndTheTarget) {
    RoundFixture fixture({.bosses = {{"Grallo", false, false, engine::TextKey("boss.grallo")}}});
    fixture.Frames(1);
    fixture.Spawner().SpawnBoss({3.0f, 4.0f});
    game::HealthBar& bar = fixture.BossBar();
    EXPECT_TRUE(bar.GetObject().IsActiveSelf());
    EXPECT_EQ(fixture.Spawner().m_target->GetTransform().Position().XY(), (Vec2{3.0f, 4.0f}));
    // The last sound played has to be the boss music, so nothing may be played after it during the
    // spawn.
    EXPECT_EQ(fixture.Game().Audio().History().back().clip, "Boss");
    fixture.Frames(1);
    EXPECT_EQ(bar.m_bossName->m_text, "BOSS/GRALLO");
}

TEST(BossSpawning, ABossWithoutAPoolEntryIsLoggedAndABoxTakesItsPlace) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::BossData ghosts;
    ghosts.data.push_back({"Ghost", false, false});
    fixture.Spawner().m_bossData = &ghosts;
    // The pool holds indices into the boss data, so it has to be built again after the data is
    // swapped. Otherwise it would still describe the previous table.
    fixture.Spawner().GenerateBossPool();
    const size_t boxes = fixture.Boxes().size();
    engine::LogCapture log;
    fixture.Spawner().SpawnBoss({2.0f, 2.0f});
    EXPECT_TRUE(log.ContainsError("No ObjectPoolData entry for Boss_Ghost"));
    // The box keeps the run going, since without a boss or a box there would be nothing left for
    // the player to collect.
    EXPECT_EQ(fixture.Boxes().size(), boxes + 1);
}

TEST(BoxSpawning, ASecondStageBesideALiveOnePlacesNothingWhileItGoes) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Created inactive, so the manager, the spawner and its box prefab are all in place before the
    // second stage wakes up.
    engine::SceneObject& newcomer = fixture.World().CreateObject("Stage 2", nullptr, false);
    newcomer.AddComponent<game::GameSceneManager>();
    newcomer.AddComponent<game::StageSpawner>().m_boxPrefab = fixture.Spawner().m_boxPrefab;
    newcomer.SetActive(true);
    const size_t boxes = fixture.Boxes().size();
    fixture.Scene().IncrementScore();
    // If the second spawner had reacted to the score too, there would be two more boxes instead of
    // one.
    EXPECT_EQ(fixture.Boxes().size(), boxes + 1) << "only the live stage's spawner hears the box";
    fixture.Frames(1);
    EXPECT_EQ(fixture.World().Find("Stage 2"), nullptr);
}

TEST(SpotSearch, SpotsStayClearOfWallsAndBounds) {
    // Distances of 0 take the player out of the search, so only the walls limit where a spot can
    // be.
    RoundFixture fixture({.boxSafeDistance = 0.0f, .bossSafeDistance = 0.0f});
    // Centred at -6 and 12 wide, this wall covers x from -12 to 0. The next covers the upper
    // right, y from 0 to 8, so only the lower right quarter stays free. A spot needs half a unit
    // on each side, which gives the limits of 0.5 and -0.5 below.
    testing_support::AddWall(fixture.World(), "LeftHalf", {-6.0f, 0.0f}, {12.0f, 16.0f});
    testing_support::AddWall(fixture.World(), "Gate", {6.0f, 4.0f}, {12.0f, 8.0f}, "Bound");
    fixture.Frames(2);
    for (int i = 0; i < 40; ++i) {
        fixture.Spawner().ProgressionSpawn();
        const Vec2 at = fixture.Spawner().m_target->GetTransform().Position().XY();
        EXPECT_GE(at.x, 0.5f) << "a 1 x 1 square around the spot must not touch the wall";
        EXPECT_LE(at.y, -0.5f) << "nor the bound";
    }
}

TEST(SpotSearch, AnUnreachableSafeDistanceEndsTheSearchAtTheFarthestFreeSpot) {
    // The rectangle's corners are only about 14.4 units from its centre, so 100 can't be reached.
    // The search has to end by itself and settle for the farthest free spot it found.
    RoundFixture fixture({.boxSafeDistance = 100.0f, .bossSafeDistance = 100.0f});
    fixture.Frames(1);
    engine::LogCapture log;
    fixture.Spawner().ProgressionSpawn();
    EXPECT_TRUE(log.ContainsError("no free spot 100 units from the player"));
    const Vec2 at = fixture.Spawner().m_target->GetTransform().Position().XY();
    EXPECT_GT(Vec2::Distance(at, {}), 11.0f) << "far out in a corner of the 24 x 16 rectangle";
}

TEST(SpotSearch, ARectangleInsideAWallStillEndsTheSearch) {
    RoundFixture fixture;
    // At 40 by 30 the wall covers the whole rectangle, so no spot can be free.
    testing_support::AddWall(fixture.World(), "Solid", {0.0f, 0.0f}, {40.0f, 30.0f});
    // The capture starts before the first frame because the run places its first box as it begins.
    engine::LogCapture log;
    fixture.Frames(2);
    EXPECT_TRUE(log.ContainsError("at the last spot tried, not free"));
    EXPECT_EQ(fixture.Boxes().size(), 1u) << "the run still gets its box";
}

struct BurstCase {
    int32_t level;
    int expected;
};

class BurstSize : public testing::TestWithParam<BurstCase> {};

TEST_P(BurstSize, GrowsWithTheLevelRoundingHalvesToEven) {
    game::EnemyData enemies;
    enemies.data.push_back({"Angel", 1, 1.0f, 1.0f, 0.5f, false});
    // Levels count from 0, so four are needed for the case that starts at level 3.
    RoundFixture fixture({.levels = 4, .startLevel = GetParam().level, .enemies = enemies});
    // 150 frames are 2.5 s, before the first burst, and 20 more make about 2.83 s, just after it.
    // The count therefore belongs to a single burst.
    fixture.Frames(150);
    EXPECT_EQ(fixture.ActiveCount("Enemy_Angel"), 0) << "the first burst comes 2.7 s into the run";
    fixture.Frames(20);
    EXPECT_EQ(fixture.ActiveCount("Enemy_Angel"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, BurstSize,
                         testing::Values(BurstCase{0, 1}, BurstCase{1, 1}, BurstCase{2, 2}, BurstCase{3, 3}),
                         [](const auto& tested) { return fmt::format("Level{}", tested.param.level); });

TEST(EnemyBursts, APortalFlashesThroughTheIntervalEvenWhenTheBurstIsEmpty) {
    RoundFixture fixture;
    fixture.Frames(60);
    EXPECT_EQ(fixture.FlashingPortals(), 1) << "one of the two open portals warns";
    // 164 frames are about 2.73 s, just past the burst at 2.7 s. The portal flashing now was
    // chosen for the interval that follows.
    fixture.Frames(104);
    EXPECT_EQ(fixture.ActiveCount("Enemy_Angel"), 0) << "a burst that rounds to 0 releases nothing";
    EXPECT_EQ(fixture.FlashingPortals(), 1) << "and the next portal is chosen right after it";
}

TEST(EnemyBursts, EnemiesAreDrawnByWeightAndAppearAtTheirPortal) {
    game::EnemyData enemies;
    // The second value is the weight and the last one disables the entry. Angel takes three places
    // in the draw list and Devil one, so Angel comes up three times in four. Pellik is left out
    // despite its weight of 5, and Tobbin has no weight.
    enemies.data.push_back({"Angel", 3, 1.0f, 1.0f, 0.0f, false});
    enemies.data.push_back({"Devil", 1, 1.0f, 1.0f, 0.0f, false});
    enemies.data.push_back({"Pellik", 5, 1.0f, 1.0f, 0.0f, true});
    enemies.data.push_back({"Tobbin", 0, 1.0f, 1.0f, 0.0f, false});
    RoundFixture fixture(
        {.baseSpawnInterval = 0.1f, .levelSpawnIntervalMultiplier = 1.0f, .enemies = enemies});
    fixture.Frames(1);
    EXPECT_EQ(fixture.Spawner().m_enemyDataIndices, (std::vector<int32_t>{0, 0, 0, 1}))
        << "weights repeat an entry; disabled and weightless entries are left out";
    // Eight frames in all are about 0.13 s. That is past the first interval of 0.1 s but short of
    // the second burst at 0.2 s.
    fixture.Frames(7);
    // Either enemy may be drawn, so only the sum is certain.
    ASSERT_EQ(fixture.ActiveCount("Enemy_Angel") + fixture.ActiveCount("Enemy_Devil"), 1);
}

TEST(EnemyBursts, TheFirstLevelOfANormalRunWaitsItsOwnIntervalAndHardModeDoesNot) {
    struct Case {
        const char* name;
        bool hard;
        int32_t startLevel;
        int expectedAfterHalfASecond;
    };
    const Case cases[] = {
        {"normal, first level: the long interval", false, 0, 0},
        {"hard, first level: the usual one", true, 0, 1},
        {"normal, second level: the usual one", false, 1, 1},
    };
    for (const Case& c : cases) {
        game::EnemyData enemies;
        enemies.data.push_back({"Angel", 1, 1.0f, 1.0f, 0.0f, false});
        RoundFixture fixture({.startLevel = c.startLevel,
                              .baseSpawnInterval = 0.4f,
                              .levelSpawnIntervalMultiplier = 1.0f,
                              .hardMode = c.hard,
                              .enemies = enemies});
        fixture.Spawner().m_firstLevelSpawnInterval = 2.0f;
        // Half a second is past the usual interval of 0.4 s but well short of the first level's 2
        // s.
        fixture.Frames(30);
        EXPECT_EQ(fixture.ActiveCount("Enemy_Angel"), c.expectedAfterHalfASecond) << c.name;
        // 125 frames are about 2.08 s, so the long interval has ended too. The other cases have
        // had several bursts by then, hence at least one and not exactly one.
        fixture.Frames(95);
        EXPECT_GE(fixture.ActiveCount("Enemy_Angel"), 1) << c.name << ": the first burst came in time";
    }
}

TEST(EnemyBursts, WithoutAnyEnemyToDrawTheLoopLogsAndReleasesNothing) {
    game::EnemyData enemies;
    enemies.data.push_back({"Angel", 0, 1.0f, 1.0f, 0.0f, false});
    // Declared before the fixture, so that errors logged while the round is being set up are
    // caught as well.
    engine::LogCapture log;
    RoundFixture fixture({.enemies = enemies});
    // 200 frames are about 3.3 s, long enough for a burst at the fixture's usual interval. An
    // empty draw list must not be drawn from.
    fixture.Frames(200);
    EXPECT_TRUE(log.ContainsError("no enabled enemy entry has a weight above 0"));
    EXPECT_EQ(fixture.ActiveCount("Enemy_Angel"), 0);
}

TEST(Pickup, ABoxTouchedAfterThePlayerDiedScoresNothingAndShattersAtItsNextFrame) {
    RoundFixture fixture;
    fixture.Frames(1);
    engine::SceneObject* box = fixture.Boxes().front();
    fixture.KillPlayer();
    engine::Collider* sensor =
        fixture.Player().GetObject().FindChild("Pickup Sensor")->GetComponent<engine::Collider>();
    // The touch is delivered by hand, with no frame since the kill, so it arrives before the box
    // has had a chance to notice the game over.
    box->GetComponent<game::Pickup>()->OnTriggerBegin(*sensor);
    EXPECT_EQ(fixture.Scene().m_score, 0);
    // The touch leaves the box alone. It is the box's own next frame that finds the run over and
    // shatters it.
    EXPECT_FALSE(box->IsDestroyPending());
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Boxes().empty());
    EXPECT_EQ(fixture.ActiveCount("Shatter Orbs"), 1);
}

TEST(Pickup, OnlyTheColliderTaggedPlayerCollectsABoxAndOnlyOnce) {
    RoundFixture fixture;
    fixture.Frames(1);
    engine::SceneObject* box = fixture.Boxes().front();
    auto* pickup = box->GetComponent<game::Pickup>();
    pickup->OnTriggerBegin(*fixture.Player().m_collider);
    EXPECT_EQ(fixture.Scene().m_score, 0) << "the body's collider is tagged DamageableEntity";
    engine::Collider* sensor =
        fixture.Player().GetObject().FindChild("Pickup Sensor")->GetComponent<engine::Collider>();
    pickup->OnTriggerBegin(*sensor);
    // The second touch comes before any frame has removed the box, so the box has to remember that
    // it was already collected.
    pickup->OnTriggerBegin(*sensor);
    EXPECT_EQ(fixture.Scene().m_score, 1) << "a box on its way out scores no more";
    // One cloud is from the box placed at the start and one from its replacement. A third would
    // mean that the second touch had brought in another box.
    EXPECT_EQ(fixture.ActiveCount("Get Cloud"), 2) << "one cloud per box made";
}

} // namespace
