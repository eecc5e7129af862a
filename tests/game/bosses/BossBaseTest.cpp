#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/bosses/BossGrallo.h"
#include "game/round/GameSceneManager.h"
#include "game/ui/HealthBar.h"
#include "tests/support/RoundFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::RoundFixture;

// A stage whose boss table holds the real Grallo.
struct BossStage {
    RoundFixture fixture;
    game::BossData bosses;

    BossStage() {
        bosses.data.push_back({"Grallo", false, false});
        fixture.Frames(1);
        fixture.Scene().m_bossData = &bosses;
        fixture.Scene().GenerateBossPool();
    }
    game::BossGrallo& Spawn(Vec2 at) {
        fixture.Scene().SpawnBoss(at);
        return *fixture.Scene().m_target->GetComponent<game::BossGrallo>();
    }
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
        stage.fixture.Scene().m_level = level;
        game::BossGrallo& boss = stage.Spawn({3.0f, 4.0f});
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
    boss.m_pattern = 1;
    engine::LogCapture log;
    const Vec2 at = boss.BodyPosition();
    boss.Damage(10000, at + Vec2{0.0f, -1.0f}, false);
    EXPECT_TRUE(scene.m_bossActive) << "still dying";
    stage.fixture.Frames(90);
    EXPECT_FALSE(boss.GetObject().IsActiveSelf());
    EXPECT_EQ(scene.m_level, 1);
    EXPECT_FALSE(scene.m_bossActive);
    ASSERT_NE(scene.m_target.Get(), nullptr);
    EXPECT_LT(Vec2::Distance(scene.m_target->GetTransform().Position().XY(), at), 1.5f)
        << "the box drops where the boss ended";
    EXPECT_EQ(stage.fixture.Game().Audio().History().back().clip, "Stage_0");
    EXPECT_TRUE(log.ContainsError("no zoom camera")) << "a stage without its camera is reported, not fatal";
    const auto killed = stage.Events("boss_killed");
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0]["boss"], "Grallo");
    EXPECT_EQ(killed[0]["level"], 0);

    // The pool hands the same boss out again: fresh pattern, health for the new level.
    game::BossGrallo& again = stage.Spawn({-3.0f, 4.0f});
    EXPECT_EQ(&again, &boss);
    EXPECT_EQ(again.m_pattern, 0);
    EXPECT_EQ(again.m_health, again.m_maxHealth + again.m_additionalHealthPerLevel);
    EXPECT_TRUE(scene.m_bossActive);
}

} // namespace
