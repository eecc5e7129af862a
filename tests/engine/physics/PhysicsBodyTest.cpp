/*
 * Checks how bodies move: by velocity, by a requested position, by collisions, and through changes
 * to their transform or scale. Velocity and MovePosition compete for the same step, and the later
 * call decides what the body does in it. The tests set up objects in a bare world, run a number of
 * fixed frames through one helper, and compare positions, velocities or recorded contacts. Several
 * use speeds that jump over a thin shape within one step, where only a check of the whole way can
 * notice it.
 */
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/PhysicsFixtures.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vec2;
using engine::World;
using testing_support::AddCircleBody;
using testing_support::AddWall;
using testing_support::LogContacts;

constexpr float kFrame = 0.02f;

// Each frame is as long as one physics step, so the count is both the number of frames and of
// steps.
void Steps(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        world.RunFrame(kFrame);
    }
}

TEST(PhysicsBody, VelocityMovesTheTransformAndMovePositionStopsAtTheTarget) {
    World world;
    auto& object = AddCircleBody(world, "Ball", {0.0f, 0.0f});
    auto& body = *object.GetComponent<Rigidbody2D>();
    body.SetVelocity({2.0f, 0.0f});
    // 50 steps of 0.02 s make one second, so a speed of 2 covers 2 units.
    Steps(world, 50);
    EXPECT_NEAR(object.GetTransform().Position().x, 2.0f, 1e-3f);

    body.SetVelocity({});
    body.MovePosition({3.0f, 1.0f});
    // The body covers the whole way to the target in this one step, however far it is.
    Steps(world, 1);
    EXPECT_NEAR(body.Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.Position().y, 1.0f, 1e-4f);
    EXPECT_EQ(body.Velocity(), Vec2{}) << "a move leaves no velocity behind";
}

struct MixCase {
    const char* name;
    // Runs once before the only step and makes the calls whose order is tested.
    std::function<void(Rigidbody2D&)> beforeStep;
    Vec2 position; // after one step from the origin
    Vec2 velocity;
};

class VelocityAndMove : public testing::TestWithParam<MixCase> {};

TEST_P(VelocityAndMove, TheLastCallOfTheStepWins) {
    const MixCase& c = GetParam();
    World world;
    auto& body = *AddCircleBody(world, "Ball", {0.0f, 0.0f}).GetComponent<Rigidbody2D>();
    c.beforeStep(body);
    Steps(world, 1);
    EXPECT_NEAR(body.Position().x, c.position.x, 1e-4f);
    EXPECT_NEAR(body.Position().y, c.position.y, 1e-4f);
    EXPECT_NEAR(body.Velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, c.velocity.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, VelocityAndMove,
                         testing::Values(MixCase{"VelocityDropsTheMove",
                                                 [](Rigidbody2D& body) {
                                                     body.MovePosition({1.0f, 0.0f});
                                                     // Coming last, the velocity cancels the waiting
                                                     // move: x stays 0 and y becomes 5 * 0.02 = 0.1.
                                                     body.SetVelocity({0.0f, 5.0f});
                                                 },
                                                 {0.0f, 0.1f},
                                                 {0.0f, 5.0f}},
                                         MixCase{"MoveOverridesTheVelocity",
                                                 [](Rigidbody2D& body) {
                                                     body.SetVelocity({0.0f, 5.0f});
                                                     // Coming last, the move wins: the body lands on the
                                                     // target and the velocity of 5 is gone afterwards.
                                                     body.MovePosition({1.0f, 0.0f});
                                                 },
                                                 {1.0f, 0.0f},
                                                 {0.0f, 0.0f}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A body whose own physics step first holds it still and then moves it on (a standing enemy that
// charges): it covers its speed times the time, and rests once the moves stop.
class Charger : public engine::Component {
public:
    // Number of steps that still move the body. At 0 it is only held still.
    int m_stepsLeft = 0;
    void FixedUpdate() override {
        auto& body = *GetComponent<Rigidbody2D>();
        // Must come before the move. Setting a velocity afterwards, even a zero one, would drop
        // the move and the body would never advance.
        body.SetVelocity({});
        if (m_stepsLeft > 0) {
            --m_stepsLeft;
            // One step's share of the way, 20 * 0.02 = 0.4 units, counted from where the body is
            // now. Ten of them give the 4 units expected below.
            body.MovePosition(body.Position() + Vec2{20.0f, 0.0f} * kFrame);
        }
    }
};

TEST(PhysicsBody, AChargeOfPositionMovesOverAHeldVelocityCoversItsDistance) {
    World world;
    auto& object = AddCircleBody(world, "Boss", {0.0f, 0.0f});
    object.AddComponent<Charger>().m_stepsLeft = 10;
    Steps(world, 10);
    EXPECT_NEAR(object.GetTransform().Position().x, 4.0f, 1e-3f) << "20 units per second for 0.2 s";
    // The charge is used up, so these steps only set the velocity to zero. The position must not
    // drift on.
    Steps(world, 5);
    EXPECT_NEAR(object.GetTransform().Position().x, 4.0f, 1e-3f);
    EXPECT_EQ(object.GetComponent<Rigidbody2D>()->Velocity(), Vec2{});
}

TEST(PhysicsBody, MovePositionSweepsThroughTriggersOnTheWay) {
    World world;
    std::vector<std::string> lines;
    auto& mover = AddCircleBody(world, "Mover", {0.0f, 0.0f}, {.radius = 0.1f});
    auto& gate =
        AddCircleBody(world, "Gate", {0.5f, 0.0f}, {.radius = 0.2f, .trigger = true, .kinematic = true});
    LogContacts(gate, lines);
    // Nothing touches yet: the mover reaches to x = 0.1 and the gate begins at 0.3. The first line
    // must therefore come from the move.
    Steps(world, 1);
    mover.GetComponent<Rigidbody2D>()->MovePosition({0.5f, 0.0f});
    Steps(world, 3);
    EXPECT_EQ(lines.front(), "trigger:Mover");
}

TEST(PhysicsBody, AKinematicBodyIsNotPushedButADynamicOneIs) {
    World world;
    auto& still = AddCircleBody(world, "Still", {1.0f, 0.0f}, {.radius = 0.5f, .kinematic = true});
    auto& ball = AddCircleBody(world, "Ball", {0.0f, 0.0f}, {.radius = 0.25f});
    ball.GetComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
    // The ball could go 3 * 0.6 = 1.8 units but meets the other circle after 0.25, so it presses
    // against it for most of this time.
    Steps(world, 30);
    EXPECT_FLOAT_EQ(still.GetTransform().Position().x, 1.0f);

    // The same body is switched over while in the world, and the ball is set back for a second run
    // at it.
    still.GetComponent<Rigidbody2D>()->SetKinematic(false);
    ball.GetComponent<Rigidbody2D>()->SetPosition({-1.0f, 0.0f});
    ball.GetComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
    // The gap is now 2 - 0.75 = 1.25 units, about 21 steps at 0.06 each, which leaves the rest of
    // the 40 for pushing.
    Steps(world, 40);
    EXPECT_GT(still.GetTransform().Position().x, 1.05f);
}

TEST(PhysicsBody, AFastSolidShotStopsAtAThinWall) {
    World world;
    std::vector<std::string> lines;
    AddWall(world, "Wall", {5.0f, 0.0f}, {0.1f, 4.0f}, "Default");
    // 90 units/s is 1.8 units per step, far more than the wall is thick.
    auto& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, {.radius = 0.05f, .continuous = true});
    LogContacts(shot, lines);
    shot.GetComponent<Rigidbody2D>()->SetVelocity({90.0f, 0.0f});
    // Without the continuous option the steps would end at x = 1.8, 3.6 and 5.4, and the wall
    // between 4.95 and 5.05 would lie untouched between two of them.
    Steps(world, 10);
    EXPECT_EQ(lines, std::vector<std::string>{"begin:Wall"});
    EXPECT_LT(shot.GetTransform().Position().x, 5.0f);
}

TEST(PhysicsBody, AFastTriggerShotThatCrossesAWallWithinOneStepStillReportsIt) {
    World world;
    std::vector<std::string> lines;
    AddWall(world, "Wall", {5.0f, 0.0f}, {0.1f, 4.0f}, "Default");
    auto& shot =
        AddCircleBody(world, "Shot", {0.0f, 0.0f}, {.radius = 0.05f, .trigger = true, .continuous = true});
    LogContacts(shot, lines);
    shot.GetComponent<Rigidbody2D>()->SetVelocity({90.0f, 0.0f});
    Steps(world, 10);
    // The shot overlaps the wall at the end of no step, so the report has to come from the way
    // between 3.6 and 5.4. Exactly one line is expected, with no repeat and no stay.
    EXPECT_EQ(lines, std::vector<std::string>{"trigger:Wall"});
    EXPECT_GT(shot.GetTransform().Position().x, 5.0f) << "a trigger passes through";
}

TEST(PhysicsBody, AnEdgeLoopKeepsABallInsideFromEitherSide) {
    World world;
    std::vector<std::string> lines;
    // Created inactive, so that the collider enters the world with its points and its loop flag
    // already set.
    auto& pen = world.CreateObject("Pen", nullptr, false);
    auto& loop = pen.AddComponent<engine::EdgeCollider>();
    loop.m_points = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // Closes the outline from the last point back to the first. Without it the left side would be
    // open.
    loop.m_loop = true;
    pen.SetActive(true);
    auto& ball = AddCircleBody(world, "Ball", {0.0f, 0.0f}, {.radius = 0.2f, .bounciness = 1.0f});
    LogContacts(ball, lines);
    ball.GetComponent<Rigidbody2D>()->SetVelocity({5.0f, 3.0f});
    // The ball's centre has 1.6 units of room each way. In two seconds it travels about 10 units
    // along x and 6 along y, enough for about ten rebounds, of which five are asked for.
    Steps(world, 100);
    const engine::Vec3 at = ball.GetTransform().Position();
    EXPECT_LT(std::abs(at.x), 1.0f);
    EXPECT_LT(std::abs(at.y), 1.0f);
    EXPECT_GE(lines.size(), 5u) << "it rebounded from the loop's inner side again and again";
}

TEST(PhysicsBody, ScalingAnObjectRebuildsItsShape) {
    World world;
    auto& beam = world.CreateObject("Beam", nullptr, false);
    beam.AddComponent<Rigidbody2D>().m_kinematic = true;
    auto& box = beam.AddComponent<engine::BoxCollider>();
    box.m_size = {1.0f, 0.2f};
    // Half the width, so the beam starts at the object's origin and runs from x = 0 to 1.
    box.m_offset = {0.5f, 0.0f};
    box.m_isTrigger = true;
    beam.SetActive(true);
    Steps(world, 1);
    auto& physics = PhysicsWorld::Of(world);
    // The mask 0xFFFF has all 16 layer bits set, so no layer is left out. The beam is a trigger,
    // and box queries find those too.
    EXPECT_TRUE(physics.OverlapBox({6.0f, 0.0f}, {0.1f, 0.1f}, 0.0f, 0xFFFF).empty());

    // Both size and offset must scale: the beam then runs from x = 0 to 7, which covers 6 but not
    // 7.5. With the size alone it would end at 0.5 + 3.5 = 4.
    beam.GetTransform().SetLocalScale({7.0f, 1.0f, 0.0f});
    Steps(world, 1);
    EXPECT_EQ(physics.OverlapBox({6.0f, 0.0f}, {0.1f, 0.1f}, 0.0f, 0xFFFF).size(), 1u);
    EXPECT_TRUE(physics.OverlapBox({7.5f, 0.0f}, {0.1f, 0.1f}, 0.0f, 0xFFFF).empty());
}

} // namespace
