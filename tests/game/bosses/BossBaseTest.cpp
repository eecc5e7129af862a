/*
 * Covers what bosses share: health by level, the steps that follow a death, and behaviour once the
 * run is over. The first tests use BossStage, where a spawner whose table holds a single boss
 * feeds a full round, and they read the outcome from the scene manager, the audio history and the
 * event log. The game-over test uses the lighter EnemyFixture and counts shots instead. Deaths
 * normally take time to play out, so these tests run frames between the fatal hit and the checks
 * on its results.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/EventLog.h"
#include "engine/ui/Image.h"
#include "game/bosses/BossGrallo.h"
#include "game/bosses/BossSnowman.h"
#include "game/bosses/BossTessik.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/Portal.h"
#include "game/round/StageSpawner.h"
#include "game/ui/HealthBar.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/RoundFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::EnemyFixture;
using testing_support::RoundFixture;

// Converts to frames at 60 per second. Adding one half rounds to the nearest frame, so 1.6 s
// becomes 96 even if the product comes out slightly below it.
int Seconds(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

// A stage whose boss table holds the real Grallo.
struct BossStage {
    RoundFixture fixture;
    // The spawner receives a pointer to this table, so it is a member rather than a local of the
    // constructor.
    game::BossData bosses;

    // The pool is generated again after the table is swapped, so it is built from this one entry
    // and the next spawn has to be Grallo.
    BossStage() {
        bosses.data.push_back({"Grallo", false, false});
        fixture.Frames(1);
        fixture.Spawner().m_bossData = &bosses;
        fixture.Spawner().GenerateBossPool();
    }
    // Relies on SpawnBoss leaving the new boss in m_target. The component is dereferenced
    // unchecked, which holds as long as the table contains just Grallo.
    game::BossGrallo& Spawn(Vec2 at) {
        fixture.Spawner().SpawnBoss(at);
        return *fixture.Spawner().m_target->GetComponent<game::BossGrallo>();
    }
    // Returns copies of the matching log lines in the order they were written, or an empty list
    // when there are none.
    std::vector<engine::Json> Events(std::string_view name) {
        std::vector<engine::Json> found;
        for (const engine::Json& line : fixture.Game().Events().Lines()) {
            if (line["event"] == name) {
                found.push_back(line);
            }
        }
        return found;
    }
};

TEST(Boss, HealthGrowsWithTheLevelAndTheBarStartsFull) {
    for (const int32_t level : {0, 2}) {
        BossStage stage;
        // Set before the spawn, because the health is worked out when the boss appears.
        stage.fixture.Scene().m_level = level;
        game::BossGrallo& boss = stage.Spawn({3.0f, 4.0f});
        // At level 0 this is the base health, at level 2 the base plus twice the increment.
        // m_maxHealth keeps the base, and m_currentMaxHealth holds the grown total.
        const int32_t expected = boss.m_maxHealth + level * boss.m_additionalHealthPerLevel;
        EXPECT_EQ(boss.m_health, expected) << "level " << level;
        EXPECT_EQ(boss.m_currentMaxHealth, expected);
        EXPECT_TRUE(stage.fixture.Scene().m_bossActive);
        stage.fixture.Frames(1);
        EXPECT_FLOAT_EQ(stage.fixture.BossBar().m_bar->m_fillAmount, 1.0f);
        const auto spawned = stage.Events("boss_spawned");
        ASSERT_EQ(spawned.size(), 1u);
        EXPECT_EQ(spawned[0]["boss"], "Grallo");
        EXPECT_EQ(spawned[0]["level"], level);
        EXPECT_EQ(spawned[0]["health"], expected);
    }
}

TEST(Boss, ItsDeathAdvancesTheLevelDropsABoxAndEndsTheBossFight) {
    BossStage stage;
    game::GameSceneManager& scene = stage.fixture.Scene();
    game::BossGrallo& boss = stage.Spawn({3.0f, 4.0f});
    stage.fixture.Frames(10);
    // A value other than the starting one, so that the reset to 0 can be seen when the pool
    // returns this boss.
    boss.m_pattern = 1;
    engine::LogCapture log;
    // Kept from before the hit, because the box is later measured against this spot.
    const Vec2 at = boss.BodyPosition();
    boss.Damage(10000, at + Vec2{0.0f, -1.0f}, false);
    EXPECT_TRUE(scene.m_bossActive) << "still dying";
    // One and a half seconds, enough for the death to finish and the boss to be switched off.
    stage.fixture.Frames(90);
    EXPECT_FALSE(boss.GetObject().IsActiveSelf());
    EXPECT_EQ(scene.m_level, 1);
    EXPECT_FALSE(scene.m_bossActive);
    ASSERT_NE(scene.Target(), nullptr);
    EXPECT_LT(Vec2::Distance(scene.Target()->GetTransform().Position().XY(), at), 1.5f)
        << "the box drops where the boss ended";
    // The last sound started is the stage music, so it has replaced the boss's.
    EXPECT_EQ(stage.fixture.Game().Audio().History().back().clip, "Stage_0");
    EXPECT_TRUE(log.ContainsError("no zoom camera")) << "a stage without its camera is reported, not fatal";
    const auto killed = stage.Events("boss_killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["boss"], "Grallo");
    // The event carries the level the boss was fought on, although m_level has already moved to 1.
    EXPECT_EQ(killed[0]["level"], 0);
    std::vector<std::string> order;
    for (const engine::Json& line : stage.fixture.Game().Events().Lines()) {
        order.push_back(line["event"]);
    }
    // The iterators are positions in the order of writing, so a smaller one means an earlier
    // event.
    const auto killedAt = std::find(order.begin(), order.end(), "boss_killed");
    EXPECT_LT(killedAt, std::find(order.begin(), order.end(), "level_reached"))
        << "the kill is written before the level it opens";

    // The pool hands the same boss out again: fresh pattern, health for the new level.
    game::BossGrallo& again = stage.Spawn({-3.0f, 4.0f});
    // The same address proves that the object was reused, which is why leftover state matters. At
    // level 1 its health is the base plus one increment.
    EXPECT_EQ(&again, &boss);
    EXPECT_EQ(again.m_pattern, 0);
    EXPECT_EQ(again.m_health, again.m_maxHealth + again.m_additionalHealthPerLevel);
    EXPECT_TRUE(scene.m_bossActive);
}

TEST(Boss, ADeathThatEndsAfterTheGameOverAdvancesNothing) {
    BossStage stage;
    RoundFixture& fixture = stage.fixture;
    game::GameSceneManager& scene = fixture.Scene();
    game::BossGrallo& boss = stage.Spawn({3.0f, 4.0f});
    fixture.Frames(10);
    boss.Damage(10000, boss.BodyPosition() + Vec2{0.0f, -1.0f}, false);
    fixture.KillPlayer(); // while the boss is still dying
    fixture.Frames(90);
    // The boss has to be gone before the checks below mean anything; otherwise the level could
    // still be 0 merely because the death had not finished.
    ASSERT_FALSE(boss.GetObject().IsActiveSelf());
    EXPECT_EQ(stage.Events("boss_killed").size(), 1u) << "its death plays out";
    EXPECT_FALSE(scene.m_bossActive);
    EXPECT_EQ(scene.m_level, 0);
    EXPECT_TRUE(stage.Events("level_reached").empty());
    EXPECT_TRUE(fixture.MistAt(0).IsActiveSelf()) << "the mist stays";
    EXPECT_FALSE(fixture.PortalAt(2).GetObject().IsActiveSelf()) << "no portal opens";

    scene.NewRound();
    EXPECT_EQ(scene.m_level, 0) << "the retry starts where the lost run was";
}

TEST(Boss, ALaunchingKillEndsTheFightAtOnce) {
    BossStage stage;
    game::GameSceneManager& scene = stage.fixture.Scene();
    game::BossGrallo& boss = stage.Spawn({3.0f, 4.0f});
    boss.m_launchable = true;
    boss.m_spawnProjectileOnLaunch = "Projectile_LaunchedEnemy";
    stage.fixture.Frames(10);
    // The last argument is true here and false in the ordinary deaths above. Together with
    // m_launchable it makes the kill a launch. No frame runs before the next checks, so the level
    // and the event must be settled inside Damage itself.
    boss.Damage(10000, boss.BodyPosition() + Vec2{0.0f, -1.0f}, true);
    EXPECT_FALSE(boss.GetObject().IsActiveSelf()) << "flown off within the hit";
    EXPECT_EQ(scene.m_level, 1);
    EXPECT_FALSE(scene.m_bossActive);
    EXPECT_EQ(stage.Events("boss_killed").size(), 1u);
    // Four seconds give any routine still alive the time to switch the boss on again.
    stage.fixture.Frames(Seconds(4.0f));
    EXPECT_FALSE(boss.GetObject().IsActiveSelf()) << "its stopped routine never brings it back";
}

// A run that ends while a boss attacks: the attack plays out, then the boss starts no other.
struct GameOverCase {
    const char* name;
    const char* pool;
    float attackStarts; // seconds after the spawn
    const char* shot;   // what the attack fires
    size_t shots;       // in the whole attack
};

class BossAtGameOver : public testing::TestWithParam<GameOverCase> {};

TEST_P(BossAtGameOver, FinishesTheAttackInProgressAndStartsNoOther) {
    const GameOverCase& run = GetParam();
    EnemyFixture fixture({0.0f, -4.0f});
    // Keeps the player from dying to the attack, so the game over comes at the moment the test
    // chooses.
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<game::Boss>(run.pool, {0.0f, 4.0f});
    boss.m_moveSpeed = 0.0f;
    // Stops two frames short of the attack, so that its first shot falls inside the recording.
    fixture.Frames(Seconds(run.attackStarts) - 2);
    auto shots = fixture.FramesRecordingShots(Seconds(0.3f), run.shot);
    ASSERT_FALSE(shots.empty()) << "the attack has begun";
    fixture.SetGameOver(true);
    const auto rest = fixture.FramesRecordingShots(Seconds(10.0f), run.shot);
    shots.insert(shots.end(), rest.begin(), rest.end());
    // The total covers the shots before and after the game over. Fewer would mean the attack was
    // cut short, more that another one began within the ten seconds.
    EXPECT_EQ(shots.size(), run.shots);
}

// The Snowman's 25 shots are five volleys of five bullets.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BossAtGameOver,
    testing::Values(GameOverCase{"GralloSpiral", "Boss_Grallo", 2.5f, "Projectile_02", 60},
                    GameOverCase{"SnowmanStreams", "Boss_Snowman", 1.5f, "Projectile_02", 25},
                    GameOverCase{"TessikLasers", "Boss_Tessik", 1.6f, "Laser_Boss", 3}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
