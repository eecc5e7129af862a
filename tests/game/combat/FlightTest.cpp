/*
 * Checks how a flight value turns speed, acceleration, limits and turn rate into motion, first as
 * plain arithmetic and then on a live area effect. Advance moves the speed on and clamps it, and
 * Steer turns a velocity and rescales it to that advanced speed. The two tables need no world,
 * which leaves the scene test to show when an override reaches the rigid body.
 */
#include "engine/physics/Flight.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/combat/AreaOfEffect.h"
#include "tests/support/CombatFixture.h"

#include <gtest/gtest.h>

namespace {

struct AdvanceCase {
    const char* name;
    float speed, acceleration, minSpeed, maxSpeed, step;
    float expected;
};

class FlightAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(FlightAdvance, AcceleratesWithinTheSpeedRange) {
    const AdvanceCase& c = GetParam();
    engine::Flight flight;
    flight.Reset(c.speed, c.acceleration, c.minSpeed, c.maxSpeed, 0.0f);
    // Advance both returns the new speed and stores it, and the two must agree.
    EXPECT_FLOAT_EQ(flight.Advance(c.step), c.expected);
    EXPECT_FLOAT_EQ(flight.m_currentSpeed, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightAdvance,
                         testing::Values(AdvanceCase{"Accelerates", 5.0f, 2.0f, 0.0f, 10.0f, 0.5f, 6.0f},
                                         AdvanceCase{"HeldAtTheTop", 9.5f, 2.0f, 0.0f, 10.0f, 0.5f, 10.0f},
                                         AdvanceCase{"BackStepSlows", 5.0f, 2.0f, 0.0f, 10.0f, -0.5f, 4.0f},
                                         AdvanceCase{"HeldAtTheBottom", 0.5f, 2.0f, 0.0f, 10.0f, -0.5f, 0.0f},
                                         AdvanceCase{"EmptyRangeGivesTheMinimum", 5.0f, 0.0f, 8.0f, 4.0f,
                                                     0.02f, 8.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

struct SteerCase {
    const char* name;
    engine::Vec2 velocity;
    float speed, acceleration, turnSpeed, step;
    engine::Vec2 expected;
};

class FlightSteer : public testing::TestWithParam<SteerCase> {};

TEST_P(FlightSteer, TurnsThenRescalesToTheAdvancedSpeed) {
    const SteerCase& c = GetParam();
    engine::Flight flight;
    flight.Reset(c.speed, c.acceleration, 0.0f, 10.0f, c.turnSpeed);
    const engine::Vec2 steered = flight.Steer(c.velocity, c.step);
    EXPECT_NEAR(steered.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(steered.y, c.expected.y, 1e-4f);
}

// The incoming length is dropped: (0, 7) becomes (0, 3) because the speed is 2 + 2 * 0.5 = 3. A
// zero velocity has no direction to scale, but a turn supplies one: 180 degrees/s for 0.5 s is 90
// degrees from angle zero, giving (0, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightSteer,
    testing::Values(
        SteerCase{"KeepsTheDirection", {0.0f, 7.0f}, 2.0f, 2.0f, 0.0f, 0.5f, {0.0f, 3.0f}},
        SteerCase{"AStoppedShotStaysStopped", {0.0f, 0.0f}, 2.0f, 2.0f, 0.0f, 0.5f, {0.0f, 0.0f}},
        SteerCase{"TurnsCounterClockwise", {2.0f, 0.0f}, 2.0f, 0.0f, 90.0f, 1.0f, {0.0f, 2.0f}},
        SteerCase{
            "ATurnStartsAStoppedShotFromAngleZero", {0.0f, 0.0f}, 2.0f, 0.0f, 180.0f, 0.5f, {0.0f, 2.0f}}),
    [](const auto& test) { return std::string(test.param.name); });

// The area effect shares the shot's flight value, but travels along its facing: an override on a
// standing effect cannot turn a zero velocity, yet the next physics step sets it off along the facing
// at the clamped speed.
TEST(FlightOfAnAreaEffect, OverrideTakesHoldAlongTheFacingFromTheNextStep) {
    testing_support::CombatFixture fixture;
    auto& effect = fixture.SpawnAs<game::AreaOfEffect>("Explosion", {0.0f, 0.0f}, 90.0f);
    effect.m_faceVelocity = false;
    // 150 lies above the maximum of 100, so the speed read after the step also shows the clamp.
    effect.OverrideSpeed(150.0f, 0.0f, 0.0f, 100.0f, 0.0f);
    EXPECT_EQ(effect.m_rb->Velocity(), engine::Vec2{}) << "a standing effect has no direction to rescale";
    fixture.Frames(2); // the first frame with a physics step
    EXPECT_NEAR(effect.m_rb->Velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(effect.m_rb->Velocity().y, 100.0f, 1e-3f);
}

} // namespace
