/*
 * Checks how the autoplay bot chooses its moves and its aim, then lets it play a stage for ninety
 * seconds. The movement tests place a threat at a known offset from the player and ask
 * MoveDirection for a vector; they never apply it, so the player stays where the offsets were
 * measured from. They run one frame first to set up the round, and they set or clear the spawner's
 * target to control what else the bot may react to. In the last test the bot is a system of the
 * world and steers through the input.
 */
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Presentation.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/bosses/BossSnowman.h"
#include "game/combat/Laser.h"
#include "game/core/ObjectPooler.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageSpawner.h"
#include "tests/support/RoundFixture.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using engine::Vec2;

TEST(AutoplayBot, StepsOffTheLineOfAShotComingAtThePlayer) {
    testing_support::RoundFixture fixture;
    fixture.Frames(1);
    game::AutoplayBot bot(1);
    const Vec2 player = fixture.Player().GetTransform().Position().XY();
    // A shot from the right flying left, passing just above the player.
    ASSERT_NE(game::ObjectPooler::Of(fixture.World())
                  .m_pooler->SpawnObject("Projectile_Enemy", engine::Vec3{player + Vec2{2.5f, 0.4f}},
                                         {0.0f, 0.0f, 180.0f}),
              nullptr);
    // Without a target the answer below depends on the shot, not on something else the bot might
    // deal with.
    fixture.Spawner().m_target = nullptr;
    const Vec2 dodge = bot.MoveDirection(fixture.Scene(), fixture.Player());
    EXPECT_LT(dodge.y, -0.3f) << "away from the line, on the side the player is";
    // Same first argument and same scene as the other bot, so only the skill can make the
    // difference.
    game::AutoplayBot novice(1, game::AutoplayBot::Skill::Novice);
    EXPECT_LT(novice.MoveDirection(fixture.Scene(), fixture.Player()).Length(), 0.01f)
        << "a newcomer does not see it coming";
}

TEST(AutoplayBot, LeavesAChargingBossLaneAndTheSpotWhereALeapLands) {
    testing_support::RoundFixture fixture;
    fixture.Frames(1);
    game::AutoplayBot bot(1);
    const Vec2 player = fixture.Player().GetTransform().Position().XY();
    engine::SceneObject* spawned =
        game::ObjectPooler::Of(fixture.World())
            .m_pooler->SpawnObject("Boss_Snowman", engine::Vec3{player + Vec2{6.0f, 0.2f}}, {});
    ASSERT_NE(spawned, nullptr);
    auto& boss = *spawned->GetComponent<game::BossSnowman>();
    fixture.Spawner().m_target = spawned;
    // Winding up to charge straight at the player: step sideways out of the lane.
    boss.m_state = game::BossSnowman::UmbrellaState::None;
    // The boss stands 6 to the right and 0.2 above, and 180 degrees points left, so its lane runs
    // 0.2 above the player. Down is the short way out.
    boss.m_aimAngle = 180.0f;
    const Vec2 sideways = bot.MoveDirection(fixture.Scene(), fixture.Player());
    EXPECT_LT(sideways.y, -0.5f) << "off the lane, on the side the player already is";
    // About to land on a marker just right of the player: away from it.
    boss.m_target = game::ObjectPooler::Of(fixture.World())
                        .m_pooler->SpawnObject("UI_Target", engine::Vec3{player + Vec2{1.0f, 0.0f}}, {});
    // The marker lies 1 unit to the right, so the way out is towards negative x. The boss keeps
    // the state and aim set before, so the marker has to decide the move in spite of them.
    EXPECT_LT(bot.MoveDirection(fixture.Scene(), fixture.Player()).x, -0.5f);
}

TEST(AutoplayBot, StepsOffTheLineOfAWarnedLaserOnly) {
    struct Case {
        const char* what;
        Vec2 from;     // where the laser stands, from the player
        float degrees; // which way it points
        float dodgeY;  // the sign of the move's y expected, 0 for no move
    };
    // The offset and the angle together place the line. In the first case a laser 4 to the left
    // and 0.5 up points right, so it passes 0.5 above the player. In the third it stands 4 to the
    // right and points right, so its beam starts beyond the player and leads away.
    const Case cases[] = {
        {"the line passes just above: down, the side the player is on", {-4.0f, 0.5f}, 0.0f, -1.0f},
        {"the line passes just below: up", {4.0f, -0.6f}, 180.0f, 1.0f},
        {"the player is behind the laser: no need to move", {4.0f, 0.5f}, 0.0f, 0.0f},
        {"the line passes well clear: no need to move", {-4.0f, 3.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new round for each case, so that a laser of an earlier case cannot influence the move.
        testing_support::RoundFixture fixture;
        fixture.Frames(1);
        fixture.Spawner().m_target = nullptr;
        game::AutoplayBot bot(1);
        const Vec2 player = fixture.Player().GetTransform().Position().XY();
        engine::SceneObject* laser =
            game::ObjectPooler::Of(fixture.World())
                .m_pooler->SpawnObject("Laser_Boss", engine::Vec3{player + c.from}, {0.0f, 0.0f, c.degrees});
        ASSERT_NE(laser, nullptr);
        // Guards the setup: a laser past its delay would test something other than the reaction to
        // a warning.
        ASSERT_GT(laser->GetComponent<game::Laser>()->m_delayTimer, 0.0f) << "still warning";
        const Vec2 move = bot.MoveDirection(fixture.Scene(), fixture.Player());
        // The zeros in the table are written as literals, so an exact comparison picks out the
        // cases without a move.
        if (c.dodgeY == 0.0f) {
            EXPECT_LT(move.Length(), 0.1f);
        } else {
            // Multiplying by the expected sign lets one check serve both directions: a move of y =
            // -0.9 with dodgeY = -1 gives 0.9, which passes, while a move the wrong way gives a
            // negative product.
            EXPECT_GT(move.y * c.dodgeY, 0.7f);
            EXPECT_LT(std::abs(move.x), 0.5f) << "across the line, not along it";
        }
    }
}

TEST(AutoplayBot, AimsAtTheNearestEnemyInRangeAndAtNothingOtherwise) {
    testing_support::RoundFixture fixture;
    fixture.Frames(1);
    // Asked before any enemy is spawned, so the result must be empty rather than some default
    // point.
    EXPECT_FALSE(game::AutoplayBot::AimPoint(fixture.World(), {}).has_value());
    auto* pooler = game::ObjectPooler::Of(fixture.World()).m_pooler.Get();
    pooler->SpawnObject("Enemy_Angel", {6.0f, 0.0f, 0.0f}, {});
    pooler->SpawnObject("Enemy_Devil", {0.0f, -4.0f, 0.0f}, {});
    pooler->SpawnObject("Enemy_Pellik", {30.0f, 0.0f, 0.0f}, {});
    const auto aim = game::AutoplayBot::AimPoint(fixture.World(), {});
    ASSERT_TRUE(aim.has_value());
    // Seen from the origin the enemies stand 6, 4 and 30 away, so the one at 4 is chosen. The
    // other two are at y = 0, so y alone tells which one was picked.
    EXPECT_NEAR(aim->y, -4.0f, 0.5f);
}

// The bot plays the real stage through the input for a minute and a half of game time.
TEST(AutoplayBot, PlaysDream0CollectingBoxesAmongSeveralEnemyKinds) {
    testing_support::TestGame game;
    engine::World& world = game.World();
    engine::PresentationSystems::AddTo(world, 1920, 864, std::nullopt);
    world.AddSystem<game::AutoplayBot>(1u);
    engine::SceneManager::Of(world).LoadSceneNow("StartUp");
    engine::SceneManager::Of(world).LoadSceneNow("Dream_0");
    // Kinds are gathered along the way: a retry after a game over empties the pools.
    std::set<std::string> kinds;
    for (int second = 0; second < 90; ++second) { // the first level of a normal run is slow to fill
        game.Frames(60);
        for (const auto& pool : game::ObjectPooler::Of(world).m_pooler->m_pools) {
            // Looked at once a second. A pool with any instance counts, active or not, so an enemy
            // beaten between two looks is still noticed while its instance stays in the pool.
            if (pool.m_name.starts_with("Enemy_") && !pool.m_pool.empty()) {
                kinds.insert(pool.m_name);
            }
        }
    }

    const auto names = game.EventNames();
    EXPECT_GE(std::count(names.begin(), names.end(), "box_collected"), 3);
    EXPECT_GE(kinds.size(), 3u) << "enemy kinds that came out of the portals";
}

} // namespace
