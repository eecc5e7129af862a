/*
 * Exercises a flight, the speed and turn that a body carries with it, and checks that it changes
 * the velocity once per physics step. The same numbers must come out whether a body is counted
 * among the world's shots or simulated by Box2D. The tests build a game whose fixed step is set to
 * 1/60 s, give a body a velocity and a matching flight, run a number of frames and compare the
 * velocity. The later tests cover the moments where a step could be lost or doubled: a flight
 * given in the middle of a step, a layer change, and leaving the world.
 */
#include "engine/core/World.h"
#include "engine/physics/Flight.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/PhysicsFixtures.h"
#include "tests/support/TestGame.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Flight;
using engine::PhysicsWorld;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vec2;
using engine::World;
using testing_support::AddCircleBody;
using testing_support::CircleBodyOptions;
using testing_support::TestGame;

// At this step an acceleration of 60 adds exactly 1 to the speed per step, so the tests below can
// count steps by reading the velocity.
constexpr float kStep = 1.0f / 60.0f;
// A small circle on a shot layer flies on the shot path; a large one stays a Box2D body.
constexpr CircleBodyOptions kShot{.radius = 0.08f, .layer = "EnemyProjectile"};
constexpr CircleBodyOptions kHeavy{.radius = 2.0f, .layer = "EnemyProjectile"};

// One physics step per frame.
TestGame& OneStepPerFrame(TestGame& game) {
    game.World().GetTime().SetFixedDeltaTime(kStep);
    return game;
}

// The first argument is the speed the flight starts from. The tests pass the speed the body
// already has, so that the first steered step shows one step of acceleration and no jump.
Flight Accelerating(float speed, float acceleration, float maxSpeed, float turn = 0.0f) {
    Flight flight;
    flight.Reset(speed, acceleration, 0.0f, maxSpeed, turn);
    return flight;
}

// Dereferences without a check, so the object must carry a Rigidbody2D.
Rigidbody2D& Body(SceneObject& object) {
    return *object.GetComponent<Rigidbody2D>();
}

// Gives a body its flight from inside a physics step, as a spawner's physics step would.
class FlightInStep : public engine::Component {
public:
    Rigidbody2D* m_target = nullptr;
    Flight m_flight;
    void FixedUpdate() override {
        if (m_target != nullptr) {
            // The target is cleared right after use so that the flight is given once. If it were
            // given again in later steps, it would start over from its first speed each time and
            // the velocity would not climb.
            m_target->SetFlight(m_flight);
            m_target = nullptr;
        }
    }
};

TEST(BodyFlight, SteersEachStepTheSameOnTheShotPathAndInBox2D) {
    for (const CircleBodyOptions& options : {kShot, kHeavy}) {
        TestGame game;
        World& world = OneStepPerFrame(game).World();
        Rigidbody2D& body = Body(AddCircleBody(world, "Shot", {0.0f, 0.0f}, options));
        // Tells which of the two ways this body flies. It only labels the failure messages, since
        // both must give the same numbers.
        const bool onPath = PhysicsWorld::Of(world).Shots().Count() == 1;
        body.SetVelocity({0.0f, 2.0f});
        body.SetFlight(Accelerating(2.0f, 30.0f, 4.0f));
        // One step adds 30 / 60 = 0.5, so the speed goes from 2 to 2.5.
        game.Frames(1);
        EXPECT_NEAR(body.Velocity().y, 2.5f, 1e-4f) << "on the path: " << onPath;
        EXPECT_NEAR(body.GetFlight()->m_currentSpeed, 2.5f, 1e-4f);
        // Ten more steps would reach 2.5 + 10 * 0.5 = 7.5, well beyond the limit of 4, so the
        // result shows the limit and not a chance match.
        game.Frames(10);
        EXPECT_NEAR(body.Velocity().y, 4.0f, 1e-4f)
            << "held to the top of the range; on the path: " << onPath;
        EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-4f) << "the direction stays";
    }
}

TEST(BodyFlight, ATurningFlightTurnsTheVelocityAndTheFacing) {
    TestGame game;
    World& world = OneStepPerFrame(game).World();
    SceneObject& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Rigidbody2D& body = Body(shot);
    body.SetFacesVelocity(true);
    body.SetVelocity({3.0f, 0.0f});
    // 90 degrees a second: a quarter turn in 60 steps.
    body.SetFlight(Accelerating(3.0f, 0.0f, 10.0f, 90.0f));
    // Each step turns by 90 / 60 = 1.5 degrees. With no acceleration the speed stays 3 while the
    // direction goes from +x to +y.
    game.Frames(60);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-2f);
    EXPECT_NEAR(body.Velocity().y, 3.0f, 1e-3f);
    EXPECT_NEAR(shot.GetTransform().Rotation(), 90.0f, 0.1f) << "faced along each turn";
}

TEST(BodyFlight, AFlightGivenDuringAStepSteersFromTheNextStep) {
    TestGame game;
    World& world = OneStepPerFrame(game).World();
    Rigidbody2D& early = Body(AddCircleBody(world, "Early", {0.0f, 0.0f}, kShot));
    Rigidbody2D& late = Body(AddCircleBody(world, "Late", {0.0f, 5.0f}, kShot));
    auto& spawner = world.CreateObject("Spawner").AddComponent<FlightInStep>();
    game.Frames(1); // the spawner's first physics step has run: from here on it is in the walk
    for (Rigidbody2D* body : {&early, &late}) {
        body->SetVelocity({1.0f, 0.0f});
    }
    // Both bodies get the same flight and start at the same velocity. They differ only in when it
    // arrives: this one before the step, the other from FixedUpdate inside it.
    early.SetFlight(Accelerating(1.0f, 60.0f, 10.0f));
    spawner.m_flight = Accelerating(1.0f, 60.0f, 10.0f);
    spawner.m_target = &late;
    game.Frames(1);
    EXPECT_NEAR(early.Velocity().x, 2.0f, 1e-4f) << "given before the step: steered in it";
    EXPECT_NEAR(late.Velocity().x, 1.0f, 1e-4f) << "given in the step: not yet";
    // The late body is steered for the first time here and stays exactly one step behind: 3
    // against 2.
    game.Frames(1);
    EXPECT_NEAR(early.Velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(late.Velocity().x, 2.0f, 1e-4f);
}

TEST(BodyFlight, TheFlightGoesWithTheBodyBetweenThePathAndBox2DOncePerStep) {
    TestGame game;
    World& world = OneStepPerFrame(game).World();
    SceneObject& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Rigidbody2D& body = Body(shot);
    body.SetVelocity({1.0f, 0.0f});
    // The speed starts at 1 and grows by 1 per step, far below the limit of 100. A step that
    // steered twice or not at all during a change of path would show as an error of 1.
    body.SetFlight(Accelerating(1.0f, 60.0f, 100.0f));
    game.Frames(1);
    ASSERT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
    // Onto a layer that is not a shot layer: the body leaves the path during the step.
    shot.SetLayer(testing_support::LayerIndex(world, "Default"));
    game.Frames(1);
    EXPECT_EQ(PhysicsWorld::Of(world).Shots().Count(), 0u);
    EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-4f) << "steered once in the step it left";
    game.Frames(1);
    EXPECT_NEAR(body.Velocity().x, 4.0f, 1e-4f) << "and on in Box2D";
    shot.SetLayer(testing_support::LayerIndex(world, "EnemyProjectile"));
    // Two steps from 4 must give 6, including the one in which the body returns to the path.
    game.Frames(2);
    EXPECT_EQ(PhysicsWorld::Of(world).Shots().Count(), 1u);
    EXPECT_NEAR(body.Velocity().x, 6.0f, 1e-4f) << "back on the path, once per step";
}

TEST(BodyFlight, EndsWithClearFlightOrWhenTheBodyLeavesTheWorld) {
    TestGame game;
    World& world = OneStepPerFrame(game).World();
    SceneObject& shot = AddCircleBody(world, "Shot", {0.0f, 0.0f}, kShot);
    Rigidbody2D& body = Body(shot);
    body.SetVelocity({1.0f, 0.0f});
    body.SetFlight(Accelerating(1.0f, 60.0f, 100.0f));
    game.Frames(1);
    body.ClearFlight();
    EXPECT_EQ(body.GetFlight(), nullptr);
    // The body keeps the 2 it had reached. Clearing the flight stops the change but does not take
    // the velocity away.
    game.Frames(1);
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f) << "no longer steered";

    body.SetFlight(Accelerating(2.0f, 60.0f, 100.0f));
    // No frame runs between the two calls, so the flight must be dropped by the deactivation
    // itself and not by a later step.
    shot.SetActive(false);
    shot.SetActive(true);
    EXPECT_EQ(body.GetFlight(), nullptr) << "a body that comes back has none";
}

} // namespace
