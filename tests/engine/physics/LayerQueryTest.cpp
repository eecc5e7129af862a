/*
 * Checks how layers decide what touches what, first in the game's own collision table, then with
 * moving bodies, then in ray and box queries. The table test looks up pairs of layer names and
 * compares both directions. The body tests fly a shot along x past objects on chosen layers and
 * read the recorded contacts, and the query test places walls and a trigger in a row and asks for
 * what lies on a given mask.
 */
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/TestGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using engine::PhysicsWorld;
using engine::Rigidbody2D;
using testing_support::AddCircleBody;
using testing_support::AddWall;
using testing_support::LogContacts;
using testing_support::TestGame;

// One row of the table test: two layer names as the game's assets spell them, and whether they
// should touch.
struct LayerPair {
    const char* a;
    const char* b;
    bool collides;
};

class GameLayerMatrix : public testing::TestWithParam<LayerPair> {};

// What the combat code relies on: shots never hit their own side, never each other, always walls.
TEST_P(GameLayerMatrix, KeepsShotsOffTheirOwnSide) {
    TestGame game;
    const engine::LayerTable& layers = game.Assets().Layers();
    const LayerPair pair = GetParam();
    const auto a = layers.Find(pair.a);
    const auto b = layers.Find(pair.b);
    // A name missing from the assets ends the test here, before the results are dereferenced.
    ASSERT_TRUE(a && b) << pair.a << " / " << pair.b;
    EXPECT_EQ(layers.Collides(*a, *b), pair.collides) << pair.a << " / " << pair.b;
    EXPECT_EQ(layers.Collides(*b, *a), pair.collides) << "the matrix is symmetric";
}

// The last argument builds the test names from the pair, such as "PlayerProjectileWithPlayer".
// Names must be unique within the suite, so a pair may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Layers, GameLayerMatrix,
    testing::Values(
        LayerPair{"PlayerProjectile", "Player", false}, LayerPair{"EnemyProjectile", "Enemy", false},
        LayerPair{"PlayerProjectile", "Enemy", true}, LayerPair{"EnemyProjectile", "Player", true},
        LayerPair{"PlayerProjectile", "Wall", true}, LayerPair{"EnemyProjectile", "Wall", true},
        LayerPair{"NeutralProjectile", "Wall", true}, LayerPair{"EnemyProjectile", "EnemyProjectile", false},
        LayerPair{"PlayerProjectile", "EnemyProjectile", false},
        LayerPair{"AreaOfEffect", "EnemyProjectile", true}, LayerPair{"AreaOfEffect", "Enemy", true}),
    [](const auto& tested) { return fmt::format("{}With{}", tested.param.a, tested.param.b); });

TEST(LayerFilter, AShotPassesItsOwnSideAndHitsTheOther) {
    TestGame game;
    engine::World& world = game.World();
    std::vector<std::string> lines;
    // Stands between the shot and the foe. If it were not passed, its line would come first in the
    // list.
    AddCircleBody(world, "Friend", {1.0f, 0.0f}, {.radius = 0.3f, .layer = "Enemy", .kinematic = true});
    AddCircleBody(world, "Foe", {3.0f, 0.0f}, {.radius = 0.3f, .layer = "Player", .kinematic = true});
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, {.radius = 0.1f, .layer = "EnemyProjectile"});
    LogContacts(shot, lines);
    shot.GetComponent<Rigidbody2D>()->SetVelocity({6.0f, 0.0f});
    game.Frames(40);
    EXPECT_EQ(lines, std::vector<std::string>{"begin:Foe"});
}

TEST(LayerFilter, ALayerChangedByCodeTakesEffectAtTheNextStep) {
    TestGame game;
    engine::World& world = game.World();
    std::vector<std::string> lines;
    AddCircleBody(world, "Foe", {3.0f, 0.0f}, {.radius = 0.3f, .layer = "Enemy", .kinematic = true});
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, {.radius = 0.1f, .layer = "EnemyProjectile"});
    LogContacts(shot, lines);
    shot.GetComponent<Rigidbody2D>()->SetVelocity({6.0f, 0.0f});
    // Lets the shot fly as an enemy projectile first, so the change of layer reaches a body
    // already in the simulation.
    game.Frames(2);
    // With its first layer the shot would pass the foe, which is on the Enemy layer. The contact
    // recorded below can only come from the new one.
    shot.SetLayer(testing_support::LayerIndex(world, "PlayerProjectile"));
    game.Frames(40);
    EXPECT_EQ(lines, std::vector<std::string>{"begin:Foe"});
}

TEST(PhysicsQueries, RaycastFindsTheClosestColliderOnTheNamedLayersOnly) {
    TestGame game;
    engine::World& world = game.World();
    AddWall(world, "Near", {3.0f, 0.0f}, {1.0f, 2.0f}, "Enemy");
    AddWall(world, "Far", {7.0f, 0.0f}, {1.0f, 2.0f});
    AddWall(world, "Farther", {9.0f, 0.0f}, {1.0f, 2.0f});
    AddCircleBody(world, "Sensor", {5.0f, 0.0f},
                  {.radius = 0.5f, .layer = "Wall", .trigger = true, .kinematic = true});
    game.Frames(1);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const uint16_t walls = physics.LayerMask({"Wall"});

    // The direction has length 2, yet the distance comes out as 6.5 units, from the origin to the
    // near face of "Far" at 7 - 0.5. The length of the direction therefore scales neither the
    // reach nor the result.
    const auto hit = physics.Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 24.0f, walls);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetObject().Name(), "Far") << "other layers and triggers are skipped";
    EXPECT_NEAR(hit->distance, 6.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

    // The reach of 6 ends half a unit before that face.
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 6.0f, walls)) << "out of reach";
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 6.0f, walls)) << "no direction, no ray";
    // The last argument lets triggers count. The sensor's edge at 5 - 0.5 = 4.5 is then closer
    // than the wall.
    const auto withTriggers = physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 24.0f, walls, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider->GetObject().Name(), "Sensor");

    // The size is the full width, so the box runs from x = 6.5 to 9.5 and covers "Far" and
    // "Farther", while the sensor ends at 5.5.
    const auto inBox = physics.OverlapBox({8.0f, 0.0f}, {3.0f, 1.0f}, 0.0f, walls);
    ASSERT_EQ(inBox.size(), 2u);
    const uint16_t enemies = physics.LayerMask({"Enemy"});
    // Upright, the box reaches from y = -1 to 7 and meets the wall, whose top is at y = 1. Turned
    // by 90 degrees it only spans y = 2.75 to 3.25.
    EXPECT_EQ(physics.OverlapBox({3.0f, 3.0f}, {0.5f, 8.0f}, 0.0f, enemies).size(), 1u);
    EXPECT_TRUE(physics.OverlapBox({3.0f, 3.0f}, {0.5f, 8.0f}, 90.0f, enemies).empty())
        << "turned a quarter, the box lies along x above the wall";
}

} // namespace
