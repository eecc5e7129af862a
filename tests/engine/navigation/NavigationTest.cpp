/*
 * Checks the navigation mesh and the agents that walk on it, in small arenas built from physics
 * walls. The wall colliders decide the mesh, paths are found on the mesh, and agents follow those
 * paths as the game runs its frames. Some tests build the mesh in one call and ask it directly;
 * others step the game and watch the mesh follow changed walls a few tiles at a time. The rest
 * cover an arena that cannot be laid out, agents created in the middle of a physics step, and a
 * mesh built along with a loaded scene.
 */
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/TestGame.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::NavigationSystem;
using engine::NavMeshAgent;
using engine::Vec2;
using testing_support::AddArena;
using testing_support::AddWall;
using testing_support::TestGame;

// A 10 x 10 arena split by a wall from the bottom up to y = 3, leaving a gap at the top.
void BuildSplitArena(engine::World& world) {
    AddArena(world, 5.0f, 1.0f);
    // Eight high around y = -1, the divider reaches from -5 to 3, which leaves 2 units open below
    // the arena's top at 5. Its faces are at x = -0.25 and 0.25.
    AddWall(world, "Divider", {0.0f, -1.0f}, {0.5f, 8.0f});
}

// Where the gap of the split arena is closed, and the two sides of the divider.
constexpr Vec2 kGateAt{0.0f, 4.0f};
// Centred at y = 4 and 2 high, the gate covers 3 to 5, exactly the gap.
constexpr Vec2 kGateSize{0.5f, 2.0f};
constexpr Vec2 kLeft{-3.0f, -3.0f};
constexpr Vec2 kRight{3.0f, -3.0f};
// Used as the frame length, so that one frame runs one physics step.
constexpr float kPhysicsStep = 0.02f;

// Runs one physics step at a time until no tile waits, checking that none rebuilds more than its share
// of tiles; returns the tiles rebuilt.
int64_t StepUntilTheMeshFollows(TestGame& game, const NavigationSystem& navigation) {
    const int64_t before = navigation.TilesBuilt();
    int64_t last = before;
    // The bound keeps a mesh that never settles from hanging the test; the check after the loop
    // then reports it.
    for (int step = 0; step < 1000; ++step) {
        game.Frames(1, kPhysicsStep);
        EXPECT_LE(navigation.TilesBuilt() - last, NavigationSystem::kTilesPerStep) << "at step " << step;
        // Remembered after each step, so the limit is checked on that step's tiles alone and not
        // on the running total.
        last = navigation.TilesBuilt();
        if (!navigation.MeshPending()) {
            break;
        }
    }
    EXPECT_FALSE(navigation.MeshPending());
    return navigation.TilesBuilt() - before;
}

// A path may be empty or stop short of a goal that is walled off, so having a path is not enough:
// its last corner has to lie at the goal.
bool Reaches(const std::vector<Vec2>& path, Vec2 goal) {
    return !path.empty() && Vec2::Distance(path.back(), goal) < 0.1f;
}

TEST(Navigation, TheMeshKeepsClearOfWallsAndPathsGoRoundThem) {
    TestGame game;
    BuildSplitArena(game.World());
    NavigationSystem& navigation = NavigationSystem::Of(game.World());
    // With no real limit on the tiles, the whole mesh is built in this one call instead of over
    // many steps.
    navigation.UpdateMesh(std::numeric_limits<int>::max());
    ASSERT_TRUE(navigation.Mesh().IsBuilt());

    // This point is only 0.05 from the divider's face, closer than an agent may stand, so the
    // nearest point on the mesh must lie farther out, at x = 0.55 or more.
    const auto nearWall = navigation.Mesh().NearestPoint({0.3f, -2.0f});
    ASSERT_TRUE(nearWall);
    // The divider's face is at x = 0.25; the agents' radius of 0.4 is kept to within a grid cell.
    EXPECT_GE(nearWall->x, 0.25f + 0.3f) << "clearance kept from the divider";

    const auto path = navigation.Mesh().FindPath({-3.0f, -3.0f}, {3.0f, -3.0f});
    // Start, end and at least one bend between them.
    ASSERT_GE(path.size(), 3u) << "no straight line through the divider";
    float highest = -10.0f;
    for (Vec2 corner : path) {
        highest = std::max(highest, corner.y);
    }
    EXPECT_GT(highest, 3.0f) << "the path goes over the divider's top";
    EXPECT_NEAR(path.back().x, 3.0f, 1e-3f);
}

TEST(Navigation, EdgeChainWallsBoundTheMeshToo) {
    TestGame game;
    // Made inactive so that the layer and the points are set before the collider goes live.
    auto& pen = game.World().CreateObject("Pen", nullptr, false);
    pen.SetLayer(testing_support::LayerIndex(game.World(), "Wall"));
    auto& loop = pen.AddComponent<engine::EdgeCollider>();
    loop.m_points = {{-4.0f, -4.0f}, {4.0f, -4.0f}, {4.0f, 4.0f}, {-4.0f, 4.0f}};
    // Joins the last point to the first; without it the left side would be open.
    loop.m_loop = true;
    pen.SetActive(true);
    NavigationSystem& navigation = NavigationSystem::Of(game.World());
    navigation.UpdateMesh(std::numeric_limits<int>::max());
    ASSERT_TRUE(navigation.Mesh().IsBuilt());
    // The point is 0.1 from two edges at once, so both coordinates have to be pushed in, to -3.7
    // or beyond.
    const auto corner = navigation.Mesh().NearestPoint({-3.9f, -3.9f});
    ASSERT_TRUE(corner);
    EXPECT_GE(corner->x, -4.0f + 0.3f);
    EXPECT_GE(corner->y, -4.0f + 0.3f);
}

TEST(Navigation, AnAgentWalksAroundAWallToItsDestination) {
    TestGame game;
    engine::World& world = game.World();
    BuildSplitArena(world);
    // Inactive until the body, the collider and the agent are all in place.
    auto& walker = world.CreateObject("Walker", nullptr, false);
    walker.GetTransform().SetPosition(engine::Vec3{-3.0f, -3.0f, 0.0f});
    walker.AddComponent<engine::Rigidbody2D>();
    walker.AddComponent<engine::CircleCollider>().m_radius = 0.3f;
    auto& agent = walker.AddComponent<NavMeshAgent>();
    agent.m_speed = 4.0f;
    walker.SetActive(true);
    agent.SetDestination({3.0f, -3.0f, 0.0f});

    float highest = -10.0f;
    float fastest = 0.0f;
    // Ends on arrival or after 600 frames, whichever comes first; the distance is checked again
    // below to tell the two apart.
    for (int frame = 0;
         frame < 600 && Vec2::Distance(walker.GetTransform().Position().XY(), {3.0f, -3.0f}) > 0.2f;
         ++frame) {
        game.Frames(1);
        highest = std::max(highest, walker.GetTransform().Position().y);
        fastest = std::max(fastest, agent.Velocity().Length());
        // The band is wider than the divider's 0.25 on either side because the walker's body has a
        // radius of its own. It stops at y = 2.8, a little under the top at 3, so that cutting the
        // corner closely is allowed.
        EXPECT_FALSE(walker.GetTransform().Position().x > -0.5f &&
                     walker.GetTransform().Position().x < 0.5f && walker.GetTransform().Position().y < 2.8f)
            << "never inside the divider";
    }
    EXPECT_LT(Vec2::Distance(walker.GetTransform().Position().XY(), {3.0f, -3.0f}), 0.2f) << "arrived";
    EXPECT_GT(highest, 3.0f) << "by the gap at the top";
    EXPECT_LE(fastest, 4.0f + 1e-3f) << "never faster than its speed";
    // The upper limit alone would also pass for an agent that crawls; this makes sure it gets near
    // its full speed.
    EXPECT_GT(fastest, 3.5f);

    // Disabled, it stops reporting and stays put (after the one move already handed to the body).
    agent.SetEnabled(false);
    const Vec2 at = walker.GetTransform().Position().XY();
    // A new destination given while disabled must not set it moving either.
    agent.SetDestination({-3.0f, -3.0f, 0.0f});
    game.Frames(30);
    EXPECT_EQ(agent.Velocity(), Vec2{});
    EXPECT_LT(Vec2::Distance(walker.GetTransform().Position().XY(), at), 0.1f);
}

TEST(Navigation, AWallMadeAcrossTheWayIsAvoidedAndLiftingItOpensTheWayAgain) {
    TestGame game;
    engine::World& world = game.World();
    BuildSplitArena(world);
    auto& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition(engine::Vec3{kLeft, 0.0f});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    agent.m_speed = 4.0f;
    NavigationSystem& navigation = NavigationSystem::Of(world);
    // The first build covers the whole arena, and its count is what the later partial rebuilds are
    // measured against.
    const int64_t wholeMesh = StepUntilTheMeshFollows(game, navigation);
    ASSERT_TRUE(Reaches(navigation.Mesh().FindPath(kLeft, kRight), kRight));

    auto& gate = AddWall(world, "Gate", kGateAt, kGateSize);
    const int64_t rebuilt = StepUntilTheMeshFollows(game, navigation);
    EXPECT_GT(rebuilt, 0);
    EXPECT_LT(rebuilt, wholeMesh) << "only the tiles near the gate";
    EXPECT_FALSE(Reaches(navigation.Mesh().FindPath(kLeft, kRight), kRight)) << "the gap is closed";
    // The destination lies behind the gate. The agent may walk toward it but has to stay on the
    // left side.
    agent.SetDestination({kRight, 0.0f});
    game.Frames(240);
    EXPECT_LT(walker.GetTransform().Position().x, 0.0f) << "the agent cannot get by the gate";

    gate.SetActive(false);
    // The gate touches the same tiles when it goes as when it came, so the counts must be equal.
    EXPECT_EQ(StepUntilTheMeshFollows(game, navigation), rebuilt) << "the same tiles, built again";
    EXPECT_TRUE(Reaches(navigation.Mesh().FindPath(kLeft, kRight), kRight)) << "the gap is open again";
    // The destination is not given again: the agent has to find the new way by itself once the
    // mesh has changed.
    for (int frame = 0; frame < 600 && Vec2::Distance(walker.GetTransform().Position().XY(), kRight) > 0.2f;
         ++frame) {
        game.Frames(1);
    }
    EXPECT_LT(Vec2::Distance(walker.GetTransform().Position().XY(), kRight), 0.2f) << "through the open gap";
}

TEST(Navigation, StaticChangesThatLeaveTheWallsAsTheyWereRebuildNothing) {
    TestGame game;
    engine::World& world = game.World();
    BuildSplitArena(world);
    NavigationSystem& navigation = NavigationSystem::Of(world);
    StepUntilTheMeshFollows(game, navigation);
    // From here on the count must stand still. It is compared after the walls have come and gone,
    // so a rebuild at either time would show.
    const int64_t built = navigation.TilesBuilt();
    // A gate on another layer, and a second wall just where the divider already is.
    auto& bound = AddWall(world, "Gate", kGateAt, kGateSize, "Bound");
    // It covers the very same area as the divider, so neither adding nor removing it changes where
    // an agent can walk.
    auto& copy = AddWall(world, "Divider copy", {0.0f, -1.0f}, {0.5f, 8.0f});
    game.Frames(5);
    bound.SetActive(false);
    copy.SetActive(false);
    game.Frames(5);
    EXPECT_EQ(navigation.TilesBuilt(), built);
    EXPECT_FALSE(navigation.MeshPending());
}

TEST(Navigation, AMeshThatCannotBeLaidOutSaysWhy) {
    // A mesh on its own, without a world: laying it out needs only the arena's bounds and the
    // settings.
    engine::NavMesh mesh;
    const engine::Outcome flat = mesh.Start({0.0f, 0.0f, 0.0f, 5.0f}, {});
    ASSERT_FALSE(flat);
    EXPECT_EQ(flat.error(), "the arena has no area");
    const engine::Outcome huge = mesh.Start({0.0f, 0.0f, 1.0e5f, 1.0e5f}, {});
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error(), "the arena needs more tiles than a mesh can hold");
    // After a failed start the mesh stays unbuilt, and asking it for a path gives an empty one
    // instead of an error.
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_TRUE(mesh.FindPath({1.0f, 1.0f}, {2.0f, 2.0f}).empty());
}

TEST(Navigation, DesiredVelocityPointsAlongThePathAndSetVelocityGivesAStartingPush) {
    TestGame game;
    engine::World& world = game.World();
    BuildSplitArena(world);
    auto& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition(engine::Vec3{-3.0f, -3.0f, 0.0f});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    // Gives the agent time to be placed on the mesh before it is pushed.
    game.Frames(2);
    ASSERT_TRUE(agent.IsOnNavMesh());
    agent.SetVelocity({0.0f, -2.0f, 0.0f});
    // The push can be read back at once, before any frame has run.
    EXPECT_EQ(agent.Velocity(), (Vec2{0.0f, -2.0f}));
    // Straight up on the left side of the divider, with no wall between, so the path has no bends
    // and the wanted direction is plain +y.
    agent.SetDestination({-3.0f, 3.5f, 0.0f});
    game.Frames(2);
    const Vec2 desired = agent.DesiredVelocity();
    EXPECT_GT(desired.y, 0.0f) << "toward the destination straight above";
    // The wanted velocity has the agent's full speed, whatever the downward push left of its real
    // velocity.
    EXPECT_NEAR(desired.Length(), agent.m_speed, 0.1f);
}

TEST(Navigation, TheFirstAgentMayBeMadeByAContactHandler) {
    TestGame game;
    engine::World& world = game.World();
    BuildSplitArena(world);
    // A trigger whose handler makes the world's first agent while the physics world dispatches: the
    // navigation system is then added while the systems are being walked, and the list grows.
    struct StepCounter : engine::WorldSystem {
        // Counts its own calls, so a system skipped or run twice in a step shows in the total.
        int steps = 0;
        void FixedStep(engine::World&, float) override { ++steps; }
    };
    // Made before the two counters, so that they come after it in the list and are still to be run
    // when the handler adds a system.
    engine::PhysicsWorld::Of(world);
    auto& first = world.AddSystem<StepCounter>();
    auto& second = world.AddSystem<StepCounter>();
    auto& zone =
        testing_support::AddCircleBody(world, "Zone", {-3.0f, -3.0f}, {.radius = 1.0f, .trigger = true});
    std::vector<std::string> contacts;
    auto& log = testing_support::LogContacts(zone, contacts);
    NavMeshAgent* made = nullptr;
    log.m_onContact = [&](engine::SceneObject&) {
        // Only the first contact makes an agent; later ones find it already there.
        if (made == nullptr) {
            auto& walker = world.CreateObject("Walker");
            walker.GetTransform().SetPosition(engine::Vec3{-3.0f, -3.0f, 0.0f});
            made = &walker.AddComponent<NavMeshAgent>();
            made->SetDestination({3.0f, -3.0f, 0.0f});
        }
    };
    // Placed on the zone's centre, it sets off the trigger. It is on the Default layer, not on the
    // Wall layer that the arena tests use for obstacles.
    testing_support::AddWall(world, "Plate", {-3.0f, -3.0f}, {0.5f, 0.5f}, "Default");
    game.Frames(30);
    ASSERT_NE(made, nullptr);
    // The count fits 30 frames of 1/60 s: half a second holds 25 steps of 0.02 s. Fewer would mean
    // that growing the list made the walk lose a system.
    EXPECT_EQ(first.steps, 25) << "the systems after the physics world still run every step";
    EXPECT_EQ(second.steps, 25);
    EXPECT_TRUE(made->IsOnNavMesh());
    EXPECT_GT(made->Velocity().Length(), 0.5f);
}

TEST(Navigation, TheFirstAgentOfALoadedSceneStandsOnTheMeshInItsFirstStep) {
    TestGame game;
    engine::World& world = game.World();
    // The host makes the navigation before any scene; the agents come later, out of a template.
    NavigationSystem& navigation = NavigationSystem::Of(world);
    // Only a template so far, with no agent in the world, yet its radius of 0.9 must already count
    // when the scene's mesh is built.
    const engine::Template& chaser = game.Assets().AddTemplate("Wide chaser", engine::Json::parse(R"({
        "components": [{"type": "Rigidbody2D"}, {"type": "NavMeshAgent", "m_radius": 0.9}]})"));
    // Walls 1 thick centred 5.5 out have their inner faces at 5, and at 12 long they close the
    // corners.
    game.Assets().AddScene("Pen", engine::Json::parse(R"({"objects": [
        {"name": "North", "layer": "Wall", "position": [0, 5.5, 0], "components": [{"type": "BoxCollider", "m_size": [12, 1]}]},
        {"name": "South", "layer": "Wall", "position": [0, -5.5, 0], "components": [{"type": "BoxCollider", "m_size": [12, 1]}]},
        {"name": "West", "layer": "Wall", "position": [-5.5, 0, 0], "components": [{"type": "BoxCollider", "m_size": [1, 12]}]},
        {"name": "East", "layer": "Wall", "position": [5.5, 0, 0], "components": [{"type": "BoxCollider", "m_size": [1, 12]}]}]})"));
    engine::SceneManager::Of(world).LoadSceneNow("Pen");
    EXPECT_FALSE(navigation.MeshPending()) << "the whole mesh is built with the scene";
    EXPECT_FLOAT_EQ(navigation.Mesh().CurrentSettings().agentRadius, 0.9f)
        << "the widest agent a template holds";
    // The point is 0.1 from the west wall's face at -5, so the answer has to move in to -4.2 or
    // beyond. A mesh made for a narrower agent would allow a point closer to the wall.
    const auto nearWall = navigation.Mesh().NearestPoint({-4.9f, 0.0f});
    ASSERT_TRUE(nearWall);
    EXPECT_GE(nearWall->x, -5.0f + 0.8f) << "that agent's clearance is kept";

    auto& walker = world.Instantiate(chaser, {-3.0f, -3.0f, 0.0f}, 0.0f, nullptr);
    auto& agent = *walker.GetComponent<NavMeshAgent>();
    agent.SetDestination({3.0f, 3.0f, 0.0f});
    // A single physics step has to be enough to stand on the mesh, find a path and move off,
    // because the mesh was ready before the agent was made.
    game.Frames(1, kPhysicsStep);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_GT(agent.Velocity().Length(), 0.0f) << "it walks in its first step";
}

} // namespace
