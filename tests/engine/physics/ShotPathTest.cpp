/*
 * Exercises the shot path, on which the physics world moves small circle bodies outside Box2D, and
 * checks that game code sees the same behaviour on either route. Each test builds a TestGame,
 * places bodies in its World, usually sets velocities through Rigidbody2D, and runs frames, since
 * movement and contacts happen in the physics steps inside them. Results are read from the body,
 * the transform, the world's queries, and a list of lines that LogContacts fills as contacts
 * arrive, so the logger has to be attached before the frames run.
 */
#include "engine/physics/ShotPath.h"

#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/TestGame.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vec2;
using engine::World;
using testing_support::AddCircleBody;
using testing_support::AddWall;
using testing_support::CircleBodyOptions;
using testing_support::CountLines;
using testing_support::LayerIndex;
using testing_support::LogContacts;
using testing_support::TestGame;

// Shots on the game's layers: "EnemyProjectile" touches neither itself nor the other shot layers,
// so its small circles take the shot path; "Default" touches everything, so its bodies stay in Box2D.
constexpr CircleBodyOptions kShot{.radius = 0.08f, .layer = "EnemyProjectile"};

// Frames of 1/60 s over physics steps of 0.02 s: two frames always hold a step.
void Step(TestGame& game) {
    game.Frames(2);
}

// Counts the whole world's shots, so a test that keeps adding bodies has to compare with an
// earlier reading.
size_t OnPath(World& world) {
    return PhysicsWorld::Of(world).Shots().Count();
}

// The object must have a Rigidbody2D, since nothing is checked here. The component itself is
// returned, so its address can be compared with the body reported in a collision.
Rigidbody2D& Body(SceneObject& object) {
    return *object.GetComponent<Rigidbody2D>();
}

TEST(ShotPath, TheBodysSettingsDecideWhetherItTakesThePath) {
    TestGame game;
    World& world = game.World();
    struct Case {
        const char* name;
        CircleBodyOptions options;
        bool onPath;
    };
    const Case cases[] = {
        {"small circle on a shot layer", kShot, true},
        {"trigger shot", {.radius = 0.08f, .layer = "EnemyProjectile", .trigger = true}, true},
        {"kinematic", {.radius = 0.08f, .layer = "EnemyProjectile", .kinematic = true}, false},
        {"large circle", {.radius = 2.0f, .layer = "EnemyProjectile"}, false},
        {"layer that touches itself", {.radius = 0.08f, .layer = "Default"}, false},
    };
    for (const Case& c : cases) {
        // Bodies of earlier cases stay in the world, so only the growth counts: the first two
        // cases raise the total to 2 and the last three leave it there. No frame runs, so the
        // route must be settled when AddCircleBody returns.
        const size_t before = OnPath(world);
        AddCircleBody(world, c.name, {0.0f, 0.0f}, c.options);
        EXPECT_EQ(OnPath(world), before + (c.onPath ? 1 : 0)) << c.name;
    }
}

// Kinematic, collider and active changes have to show in the count at once, while a layer change
// waits for a step. The velocity survives the kinematic switch but not a deactivation.
TEST(ShotPath, ABodyLeavesAndRejoinsThePathWhenItsSettingsChange) {
    TestGame game;
    World& world = game.World();
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Rigidbody2D& body = Body(shot);
    body.SetVelocity({3.0f, 0.0f});
    ASSERT_EQ(OnPath(world), 1u);

    body.SetKinematic(true);
    EXPECT_EQ(OnPath(world), 0u);
    EXPECT_EQ(body.Velocity(), (Vec2{3.0f, 0.0f})) << "the velocity goes with it";
    body.SetKinematic(false);
    EXPECT_EQ(OnPath(world), 1u);

    shot.GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_EQ(OnPath(world), 0u);
    shot.GetComponent<engine::Collider>()->SetEnabled(true);
    EXPECT_EQ(OnPath(world), 1u);

    // A layer change is seen by the next step.
    shot.SetLayer(LayerIndex(world, "Default"));
    Step(game);
    EXPECT_EQ(OnPath(world), 0u);
    shot.SetLayer(LayerIndex(world, "EnemyProjectile"));
    Step(game);
    EXPECT_EQ(OnPath(world), 1u);

    shot.SetActive(false);
    EXPECT_EQ(OnPath(world), 0u);
    shot.SetActive(true);
    EXPECT_EQ(OnPath(world), 1u);
    EXPECT_EQ(body.Velocity(), Vec2{}) << "a body handed out again starts at rest";

    const float x = shot.GetTransform().Position().x;
    body.SetVelocity({3.0f, 0.0f});
    // Half a second at 3 units/s is 1.5 units, so asking for more than 1 leaves room for a step
    // not yet run.
    game.Frames(30);
    EXPECT_GT(shot.GetTransform().Position().x, x + 1.0f) << "and flies on the path";
}

TEST(ShotPath, MovesLikeABox2DBody) {
    TestGame game;
    World& world = game.World();
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Rigidbody2D& body = Body(shot);
    body.SetVelocity({2.0f, 1.0f});
    game.Frames(60);
    const Vec2 at = body.Position();
    // At 2 units/s a step of 0.02 s covers 0.04 units, so the tolerance of 0.05 allows for one
    // step more or less. The ratio of y to x does not depend on the number of steps and is held
    // much tighter.
    EXPECT_NEAR(at.x, 2.0f, 0.05f) << "one second of flight";
    EXPECT_NEAR(at.y * 2.0f, at.x, 1e-3f);
    EXPECT_EQ(at, shot.GetTransform().Position().XY()) << "the pose is written back";

    body.MovePosition({3.0f, 0.0f});
    Step(game);
    EXPECT_NEAR(body.Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.Position().y, 0.0f, 1e-4f);
    EXPECT_EQ(body.Velocity(), Vec2{}) << "a move leaves no velocity behind";

    body.SetPosition({-3.0f, 0.0f});
    EXPECT_EQ(body.Position(), (Vec2{-3.0f, 0.0f}));
    // The exact comparison below needs a shot at rest: the earlier MovePosition left its velocity
    // at zero, so the step adds nothing to the new position.
    shot.GetTransform().SetPosition(engine::Vec3{7.0f, 2.0f, 0.0f});
    Step(game);
    EXPECT_EQ(body.Position(), (Vec2{7.0f, 2.0f})) << "a transform moved by code moves the shot";

    // The order matters: the later SetVelocity cancels the pending move, so x stays at 7 while y
    // grows from 2 by 0.1 in each step.
    body.MovePosition({8.0f, 2.0f});
    body.SetVelocity({0.0f, 5.0f});
    Step(game);
    EXPECT_FLOAT_EQ(body.Position().x, 7.0f) << "a velocity set after a move drops the move";
    EXPECT_GT(body.Position().y, 2.0f);
}

struct Sweep {
    const char* name;
    bool trigger;
};

class ShotSweep : public testing::TestWithParam<Sweep> {};

// 100 units/s is 1.67 units per frame, seventeen times the wall's thickness.
TEST_P(ShotSweep, AFastShotNeverCrossesAThinWallUnnoticed) {
    TestGame game;
    World& world = game.World();
    std::vector<std::string> lines;
    AddWall(world, "Wall", {5.0f, 0.0f}, {0.1f, 4.0f});
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f},
                               {.radius = 0.05f, .layer = "EnemyProjectile", .trigger = GetParam().trigger});
    LogContacts(shot, lines);
    ASSERT_EQ(OnPath(world), 1u);
    // A step of 0.02 s covers 2 units, so the shot's stops are x = 2, 4 and 6, yet it touches the
    // wall only between 4.9 and 5.1. Testing the end positions alone would miss the hit; the
    // stretch between them has to be checked.
    Body(shot).SetVelocity({100.0f, 0.0f});
    game.Frames(10);
    if (GetParam().trigger) {
        EXPECT_EQ(lines, std::vector<std::string>{"trigger:Wall"});
        EXPECT_GT(shot.GetTransform().Position().x, 5.0f) << "a trigger passes through";
    } else {
        EXPECT_EQ(lines, std::vector<std::string>{"begin:Wall"});
        EXPECT_LT(shot.GetTransform().Position().x, 5.0f) << "a solid shot rebounds or stops";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShotSweep, testing::Values(Sweep{"Solid", false}, Sweep{"Trigger", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ShotPath, ASolidHitGivesBothSidesThePointAndNormalAndRebounds) {
    TestGame game;
    World& world = game.World();
    std::vector<std::string> lines;
    auto& wall = AddWall(world, "Wall", {2.0f, 0.0f}, {0.5f, 4.0f});
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f},
                               {.radius = 0.1f, .layer = "EnemyProjectile", .bounciness = 1.0f});
    auto& wallLog = LogContacts(wall, lines);
    auto& shotLog = LogContacts(shot, lines);
    // The centre meets the wall at x = 1.65 after 0.33 s. The rest of the half second takes it
    // back about 0.85 units to 0.8, hence the final check for less than 1.
    Body(shot).SetVelocity({5.0f, 0.0f});
    game.Frames(30);

    // Each logger writes the other object's name, so "begin:Shot" comes from the wall and shows
    // that its handler runs first.
    EXPECT_EQ(lines, (std::vector<std::string>{"begin:Shot", "begin:Wall"})) << "the wall is side A";
    const engine::Collision& hit = shotLog.m_lastCollision;
    ASSERT_EQ(hit.contactCount, 1);
    // The wall's face is at x = 1.75; the shot's normal points back at the shot.
    EXPECT_NEAR(hit.GetContact(0).point.x, 1.75f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.relativeVelocity.x, -5.0f, 0.1f) << "the wall comes at the shot";
    EXPECT_EQ(&hit.GetObject(), &wall);
    EXPECT_NEAR(wallLog.m_lastCollision.GetContact(0).normal.x, 1.0f, 1e-3f);
    EXPECT_EQ(wallLog.m_lastCollision.rigidbody, &Body(shot));
    EXPECT_NEAR(Body(shot).Velocity().x, -5.0f, 0.05f) << "an elastic shot comes back at full speed";
    EXPECT_LT(shot.GetTransform().Position().x, 1.0f);
}

TEST(ShotPath, ABodyThatFacesItsVelocityTurnsWithItOnThePathAndInBox2D) {
    TestGame game;
    World& world = game.World();
    AddWall(world, "Wall", {2.0f, 0.0f}, {0.5f, 8.0f});
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f},
                               {.radius = 0.1f, .layer = "EnemyProjectile", .bounciness = 1.0f});
    auto& heavy =
        AddCircleBody(world, "Heavy", {0.0f, 2.0f}, {.radius = 0.1f, .layer = "Default", .bounciness = 1.0f});
    auto& plain = AddCircleBody(world, "Plain", {0.0f, -2.0f}, kShot);
    // Shot and Plain are counted. Heavy is on a layer that touches itself and stays in Box2D, so
    // the same checks cover both routes.
    ASSERT_EQ(OnPath(world), 2u);
    Body(shot).SetFacesVelocity(true);
    Body(heavy).SetFacesVelocity(true);
    // Facing has to turn the shot to 90 degrees within the call, before any step. The next
    // velocity brings it back to 0, so the 180 found later can only come from the rebound.
    Body(shot).SetVelocity({0.0f, 5.0f});
    EXPECT_FLOAT_EQ(shot.GetTransform().Rotation(), 90.0f) << "set with the velocity";
    for (auto* object : {&shot, &heavy, &plain}) {
        Body(*object).SetVelocity({5.0f, 0.0f});
    }
    EXPECT_FLOAT_EQ(shot.GetTransform().Rotation(), 0.0f);
    game.Frames(30);
    ASSERT_LT(Body(shot).Velocity().x, 0.0f);
    ASSERT_LT(Body(heavy).Velocity().x, 0.0f);
    // 180 and -180 degrees are the same direction, and the sign of a zero or tiny y velocity
    // decides between them, so the sign is dropped.
    EXPECT_NEAR(std::abs(shot.GetTransform().Rotation()), 180.0f, 1e-3f) << "turned by the rebound";
    EXPECT_NEAR(std::abs(heavy.GetTransform().Rotation()), 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(plain.GetTransform().Rotation(), 0.0f) << "a body that does not face keeps its turn";
}

TEST(ShotPath, ATriggerShotBeginsOnceStaysAndEnds) {
    TestGame game;
    World& world = game.World();
    std::vector<std::string> lines;
    auto& zone = world.CreateObject("Zone", nullptr, false);
    zone.SetLayer(LayerIndex(world, "Player"));
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.m_size = {1.0f, 1.0f};
    box.m_isTrigger = true;
    zone.SetActive(true);
    auto& shot = AddCircleBody(world, "Shot", {-1.0f, 0.0f},
                               {.radius = 0.08f, .layer = "EnemyProjectile", .trigger = true});
    LogContacts(zone, lines);
    Body(shot).SetVelocity({3.0f, 0.0f});

    // Inside for about (1 + 0.16) / 3 s, some 19 steps of 0.02 s.
    game.Frames(60);
    EXPECT_EQ(lines.front(), "trigger:Shot");
    EXPECT_EQ(CountLines(lines, "trigger:Shot"), 1);
    EXPECT_GE(CountLines(lines, "stay:Shot"), 16);
    EXPECT_LE(CountLines(lines, "stay:Shot"), 22);
    // The shot loses touch with the zone at x = 0.58, after about 0.53 s of the first second, so
    // these frames must add no line.
    lines.clear();
    game.Frames(10);
    EXPECT_TRUE(lines.empty()) << "nothing after the shot has left";
}

TEST(ShotPath, ContactsComeInShotOrderAndOnlyWhileBothSidesLive) {
    TestGame game;
    World& world = game.World();
    std::vector<std::string> lines;
    auto& wall = AddWall(world, "Wall", {3.0f, 0.0f}, {0.5f, 10.0f});
    std::vector<SceneObject*> shots;
    // The vector has not grown yet when its size is read, so A, B and C start at y = 0, 1 and 2.
    // With the same x and speed they reach the wall in the same step, which the handler below
    // relies on.
    for (const char* name : {"A", "B", "C"}) {
        shots.push_back(&AddCircleBody(world, name, {0.0f, static_cast<float>(shots.size())}, kShot));
        Body(*shots.back()).SetVelocity({4.0f, 0.0f});
    }
    // The wall's first handler deactivates shot B: its contact, due in the same step, is not dispatched.
    LogContacts(wall, lines).m_onContact = [&](SceneObject& other) {
        if (other.Name() == "A") {
            shots[1]->SetActive(false);
        }
    };
    game.Frames(60);
    EXPECT_EQ(lines, (std::vector<std::string>{"begin:A", "begin:C"}));
    EXPECT_EQ(OnPath(world), 2u);
}

TEST(ShotPath, ALayerChangeTakesEffectAtTheNextStep) {
    TestGame game;
    World& world = game.World();
    std::vector<std::string> lines;
    auto& target =
        AddCircleBody(world, "Target", {2.0f, 0.0f}, {.radius = 0.4f, .layer = "Player", .kinematic = true});
    LogContacts(target, lines);
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Body(shot).SetVelocity({3.0f, 0.0f});
    // Five frames carry the shot about 0.25 units, well short of x = 1.52 where it would touch the
    // target, so the layer changes before any contact.
    game.Frames(5);
    // Reflected to the player's side: it passes through the player.
    shot.SetLayer(LayerIndex(world, "PlayerProjectile"));
    game.Frames(60);
    EXPECT_TRUE(lines.empty());

    // Passing through cost the shot no velocity, so from the start position it flies at the target
    // again and covers 3 units in 60 frames.
    Body(shot).SetPosition({0.0f, 0.0f});
    shot.SetLayer(LayerIndex(world, "EnemyProjectile"));
    game.Frames(60);
    EXPECT_EQ(lines, std::vector<std::string>{"begin:Shot"}) << "a moving body is met where it is";
}

TEST(ShotPath, TheShotsTransformReadsThePathAndFollowsItsScaleAndParent) {
    TestGame game;
    World& world = game.World();
    auto& shot = AddCircleBody(world, "Shot", {3.0f, 0.0f}, kShot);
    auto& sprite = world.CreateObject("Sprite", &shot);
    sprite.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    engine::Transform& transform = shot.GetTransform();
    Body(shot).SetVelocity({3.0f, 0.0f});
    // The version has to rise although the test sets no position: code that compares versions to
    // notice a change would otherwise miss moves made by the path.
    const auto version = transform.Version();
    Step(game);
    const float x = transform.Position().x;
    EXPECT_GT(x, 3.0f) << "the transform reads where the path moved the shot";
    EXPECT_EQ(Body(shot).Position(), transform.Position().XY());
    EXPECT_GT(transform.Version(), version);
    EXPECT_EQ(sprite.GetTransform().Position().XY(), (Vec2{x, 1.0f})) << "and so do its children";

    // Three times the radius: the path reads the shot's size again.
    Body(shot).SetVelocity({});
    transform.SetLocalScale({3.0f, 3.0f, 1.0f});
    Step(game);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const auto hit =
        physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, physics.LayerMask({"EnemyProjectile"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, transform.Position().x - 0.24f, 1e-3f);
    EXPECT_EQ(OnPath(world), 1u);

    // A child's position is its own: under a parent the shot moves in Box2D, from where it was.
    const Vec2 at = transform.Position().XY();
    auto& holder = world.CreateObject("Holder");
    holder.GetTransform().SetPosition(engine::Vec3{1.0f, 1.0f, 0.0f});
    transform.SetParent(&holder.GetTransform(), true);
    EXPECT_EQ(transform.Position().XY(), at);
    Step(game);
    EXPECT_EQ(OnPath(world), 0u);
    EXPECT_NEAR(Body(shot).Position().x, at.x, 1e-4f);
    transform.SetParent(nullptr, true);
    Step(game);
    EXPECT_EQ(OnPath(world), 1u) << "back at the root, back on the path";

    Body(shot).SetVelocity({3.0f, 0.0f});
    Step(game);
    const Vec2 last = transform.Position().XY();
    shot.SetActive(false);
    EXPECT_EQ(transform.Position().XY(), last) << "a shot that leaves keeps where it was";
}

TEST(ShotPath, QueriesSeeShots) {
    TestGame game;
    World& world = game.World();
    auto& shot = AddCircleBody(world, "Shot", {3.0f, 0.0f}, kShot);
    game.Frames(1);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const uint16_t shots = physics.LayerMask({"EnemyProjectile"});
    const auto hit = physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, shots);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), &shot);
    // The ray ends at the near edge, 3 - 0.08 = 2.92. The far edge is at 3.08, so the box around
    // 3.1 reaches the shot and the one around 3.5 does not.
    EXPECT_NEAR(hit->distance, 2.92f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f, physics.LayerMask({"Wall"})));
    EXPECT_EQ(physics.OverlapBox({3.1f, 0.0f}, {0.1f, 0.1f}, 0.0f, shots).size(), 1u);
    EXPECT_TRUE(physics.OverlapBox({3.5f, 0.0f}, {0.1f, 0.1f}, 0.0f, shots).empty());
}

} // namespace
