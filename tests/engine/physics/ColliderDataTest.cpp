#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestName.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestGame;

struct BadShape {
    const char* component;
    const char* message;
};

class ColliderData : public testing::TestWithParam<BadShape> {};

TEST_P(ColliderData, ABadShapeIsALoadErrorNamingTheField) {
    TestGame game;
    const BadShape shape = GetParam();
    const auto json =
        engine::Json::parse(std::string(R"({"name": "Broken", "components": [)") + shape.component + "]}");
    try {
        game.Assets().AddTemplate("Broken", json, "Broken.json");
        FAIL() << "loaded";
    } catch (const engine::DataError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Broken.json"), std::string::npos) << text;
        EXPECT_NE(text.find("m_points"), std::string::npos) << text;
        EXPECT_NE(text.find(shape.message), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderData,
    testing::Values(
        BadShape{R"({"type": "PolygonCollider", "m_points": [[0, 0], [1, 0]]})", "3 to 8 points, has 2"},
        BadShape{
            R"({"type": "PolygonCollider", "m_points": [[0,0],[1,0],[2,1],[2,2],[1,3],[0,3],[-1,2],[-1,1],[-0.5,0.2]]})",
            "has 9"},
        BadShape{R"({"type": "EdgeCollider", "m_points": [[0, 0]]})", "at least 2 points, has 1"}),
    [](const auto& tested) { return testing_support::TestName(tested.param.message); });

TEST(ColliderData, AShapeThatFoldsFlatAtRunTimeIsLoggedAndTouchesNothing) {
    engine::World world;
    engine::LogCapture log;
    auto& object = world.CreateObject("Flat", nullptr, false);
    object.AddComponent<engine::PolygonCollider>().m_points = {{0, 0}, {1, 1}, {2, 2}};
    object.SetActive(true);
    world.RunFrame(0.02f);
    EXPECT_TRUE(log.ContainsError("PolygonCollider on 'Flat' has no area"));
    EXPECT_TRUE(engine::PhysicsWorld::Of(world).OverlapBox({1, 1}, {3, 3}, 0.0f, 0xFFFF).empty());
}

} // namespace
