/*
 * Checks what becomes of collider shapes at or beyond the limits of Box2D, at two stages. Wrong
 * point counts are refused while a template loads, with an error that names the file, the field
 * and the count. Shapes with too little extent are added by code instead and judged once the
 * object is active and a frame has run: an overlap query tells whether a fixture exists, and the
 * captured log tells whether anything was said. Both stages are driven by tables, one test for
 * each row.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestName.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::TestGame;

// The component is the JSON text of one component, the message a piece of the error expected for
// it. The message also gives the test its name, so it must differ from row to row.
struct BadShape {
    const char* component;
    const char* message;
};

class ColliderData : public testing::TestWithParam<BadShape> {};

TEST_P(ColliderData, ABadShapeIsALoadErrorNamingTheField) {
    TestGame game;
    const BadShape shape = GetParam();
    // The row's text becomes the sole entry of the components array; the closing characters after
    // it end the array and the object.
    const auto json =
        engine::Json::parse(std::string(R"({"name": "Broken", "components": [)") + shape.component + "]}");
    // Caught by hand because the error's text is checked as well as its type. An exception of
    // another type is not caught here and fails the test.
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

// Each row misses its limit by one: 2 points where 3 are needed, 9 where 8 are allowed, 1 where 2
// are needed.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderData,
    testing::Values(
        BadShape{R"({"type": "PolygonCollider", "m_points": [[0, 0], [1, 0]]})", "3 to 8 points, has 2"},
        BadShape{
            R"({"type": "PolygonCollider", "m_points": [[0,0],[1,0],[2,1],[2,2],[1,3],[0,3],[-1,2],[-1,1],[-0.5,0.2]]})",
            "has 9"},
        BadShape{R"({"type": "EdgeCollider", "m_points": [[0, 0]]})", "at least 2 points, has 1"}),
    [](const auto& tested) { return testing_support::TestName(tested.param.message); });

// Shapes at the edge of what Box2D accepts: those it would abort on get no fixture (a polygon from data
// says so in the log; a box squeezed flat, like a beam growing from nothing, stays quiet); those it
// accepts keep theirs.
struct EdgeShape {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    // Called while the object is still inactive, so size, points and scale are set before the
    // shape is built.
    std::function<void(engine::SceneObject&)> add;
    bool touches;
    // A piece of the expected error, or null when the log must hold no error at all.
    const char* logged;
};

class ColliderAcceptance : public testing::TestWithParam<EdgeShape> {};

TEST_P(ColliderAcceptance, OnlyShapesBox2DAcceptsReachIt) {
    engine::World world;
    // Stands before the shape is added, so that errors from adding, activating and running are all
    // seen.
    engine::LogCapture log;
    auto& object = world.CreateObject("Shape", nullptr, false);
    GetParam().add(object);
    object.SetActive(true);
    world.RunFrame(0.02f);
    // The box is large enough to meet any shape of the table that got a fixture, and the mask has
    // all 16 bits set, so an empty result is not down to the layer.
    const bool touches =
        !engine::PhysicsWorld::Of(world).OverlapBox({0.5f, 0.0f}, {2, 2}, 0.0f, 0xFFFF).empty();
    EXPECT_EQ(touches, GetParam().touches);
    if (GetParam().logged != nullptr) {
        EXPECT_TRUE(log.ContainsError(GetParam().logged));
    } else {
        EXPECT_TRUE(log.Errors().empty());
    }
}

// A box gets thin by its size or by its scale, and the rows use both: a width of 1.0 scaled by
// 0.002 is as narrow as a size of 0.002.
void Box(engine::SceneObject& object, engine::Vec2 size, engine::Vec3 scale = {1, 1, 1}) {
    object.AddComponent<engine::BoxCollider>().m_size = size;
    object.GetTransform().SetLocalScale(scale);
}

void Polygon(engine::SceneObject& object, std::vector<engine::Vec2> points) {
    object.AddComponent<engine::PolygonCollider>().m_points = std::move(points);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ColliderAcceptance,
                         testing::Values(EdgeShape{"BoxWeldedFlat",
                                                   [](auto& o) {
                                                       // Box2D merges polygon points closer than half its
                                                       // linear slop of 0.005, that is 0.0025. Corners
                                                       // 0.002 apart fall together and no area is left.
                                                       Box(o, {1.0f, 0.002f});
                                                   },
                                                   false, nullptr},
                                         EdgeShape{"BeamScaledShort",
                                                   [](auto& o) {
                                                       Box(o, {1.0f, 0.2f}, {0.002f, 1, 1});
                                                   },
                                                   false, nullptr},
                                         EdgeShape{"ThinBoxKept",
                                                   [](auto& o) {
                                                       // Corners 0.01 apart are beyond the merging distance
                                                       // of 0.0025, so this thin box stays a real shape.
                                                       Box(o, {1.0f, 0.01f});
                                                   },
                                                   true, nullptr},
                                         EdgeShape{"PolygonWeldedToTwoPoints",
                                                   [](auto& o) {
                                                       // The last two points are 0.001 apart and merge into
                                                       // one. The count of three is valid, yet only two
                                                       // distinct points remain.
                                                       Polygon(o, {{0, 0}, {1, 0}, {1, 0.001f}});
                                                   },
                                                   false, "PolygonCollider on 'Shape' has no area"},
                                         EdgeShape{"PolygonOnALine",
                                                   [](auto& o) {
                                                       // The points are far apart, so nothing merges; they
                                                       // fail because all three lie on y = x.
                                                       Polygon(o, {{0, 0}, {1, 1}, {2, 2}});
                                                   },
                                                   false, "PolygonCollider on 'Shape' has no area"},
                                         EdgeShape{"PolygonNearlyOnALine",
                                                   [](auto& o) {
                                                       // Not exactly on a line: the area is 0.5 * 1 * 1e-7
                                                       // = 5e-8, too little for a usable polygon. A test
                                                       // for an area of exactly zero would let it through.
                                                       Polygon(o, {{0, 0}, {1, 0}, {2, 1e-7f}});
                                                   },
                                                   false, "PolygonCollider on 'Shape' has no area"},
                                         EdgeShape{"TriangleKept",
                                                   [](auto& o) {
                                                       // The counterpart of the rows above: an area of 0.5
                                                       // gets its fixture, so a polygon is not refused
                                                       // merely for being added this way.
                                                       Polygon(o, {{0, 0}, {1, 0}, {0, 1}});
                                                   },
                                                   true, nullptr}),
                         [](const testing::TestParamInfo<EdgeShape>& shape) {
                             return std::string(shape.param.name);
                         });

} // namespace
