#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"

#include <gtest/gtest.h>

namespace {

// A manager without a stage: what asks for the stage's run hears none, and the log says so once.
TEST(GameServices, AMissingStageIsSaidOnceAndOnlyWhereOneIsExpected) {
    engine::World world;
    world.CreateObject("GameManager").AddComponent<game::GameManager>();
    ASSERT_NE(game::GameManager::m_game.Get(), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(game::LoadedStage(), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << "outside a stage (the menus) no stage is normal";
    EXPECT_EQ(game::GameScene(), nullptr);
    EXPECT_EQ(game::GameScene(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.ContainsError("no stage controller"));
}

} // namespace
