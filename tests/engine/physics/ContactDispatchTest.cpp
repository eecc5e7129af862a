/*
 * Checks which contact handlers run, how often and with what data, when bodies meet in the world.
 * LogContacts attaches a recorder to an object, and the recorders of a test append to one shared
 * list of lines in the order they are called. A line holds the kind of event and the name of the
 * other object, so "begin:Wall" is what the ball's recorder writes. Some tests also hang an action
 * on the recorder that destroys or disables an object during dispatch, to show that the remaining
 * handlers of the step take notice.
 */
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/PhysicsFixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::World;
using testing_support::AddCircleBody;
using testing_support::AddWall;
using testing_support::CountLines;
using testing_support::LogContacts;

// One frame of this length advances the physics by one step, which the step counts below rely on.
constexpr float kFrame = 0.02f;

// The ball moves 5 * 0.02 = 0.1 units per frame, so 30 frames are enough to cover the 1.75 units
// to the wall's face.
TEST(ContactDispatch, CollisionBeginReachesBothSidesOnceWithTheContactPoint) {
    World world;
    std::vector<std::string> lines;
    auto& wall = AddWall(world, "Wall", {2.0f, 0.0f}, {0.5f, 4.0f}, "Default");
    auto& ball = AddCircleBody(world, "Ball", {0.0f, 0.0f});
    LogContacts(wall, lines);
    auto& ballLog = LogContacts(ball, lines);
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({5.0f, 0.0f});

    for (int i = 0; i < 30; ++i) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(CountLines(lines, "begin:Wall"), 1);
    EXPECT_EQ(CountLines(lines, "begin:Ball"), 1);
    // Taken from the ball's recorder, so the ball is the receiver and the object named by the
    // collision is the wall.
    const engine::Collision& hit = ballLog.m_lastCollision;
    ASSERT_GE(hit.contactCount, 1);
    // The wall's face is at x = 1.75; the normal points back at the ball.
    EXPECT_NEAR(hit.GetContact(0).point.x, 1.75f, 0.05f);
    EXPECT_NEAR(hit.GetContact(0).normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(&hit.GetObject(), &wall);
}

TEST(ContactDispatch, CollisionTellsTheVelocityTheReceiverCameInWith) {
    World world;
    std::vector<std::string> lines;
    AddWall(world, "Wall", {2.0f, 0.0f}, {0.5f, 4.0f}, "Default");
    auto& ball = AddCircleBody(world, "Ball", {0.0f, 0.0f}, {.bounciness = 1.0f});
    auto& ballLog = LogContacts(ball, lines);
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({5.0f, 1.0f});
    // Stops at the first recorded contact, so that the velocity read below is the one straight
    // after the rebound.
    for (int i = 0; i < 30 && lines.empty(); ++i) {
        world.RunFrame(kFrame);
    }
    ASSERT_EQ(lines, std::vector<std::string>{"begin:Wall"});
    EXPECT_LT(body->Velocity().x, 0.0f) << "the step rebounded the ball";
    // The collision keeps the velocity from before the solver ran, while the body itself already
    // moves back. A handler that needs the impact direction has to read it from the collision.
    EXPECT_NEAR(ballLog.m_lastCollision.preSolveVelocity.x, 5.0f, 1e-3f);
    EXPECT_NEAR(ballLog.m_lastCollision.preSolveVelocity.y, 1.0f, 1e-3f);
}

TEST(ContactDispatch, TriggerBeginsOnceThenStaysEveryStepUntilItLeaves) {
    World world;
    std::vector<std::string> lines;
    auto& zone =
        AddCircleBody(world, "Zone", {0.0f, 0.0f}, {.radius = 1.0f, .trigger = true, .kinematic = true});
    auto& walker = AddCircleBody(world, "Walker", {-1.5f, 0.0f}, {.radius = 0.25f});
    LogContacts(zone, lines);
    auto* body = walker.GetComponent<engine::Rigidbody2D>();
    body->SetVelocity({5.0f, 0.0f});

    // 3 units at 5 units/s: inside for about 2.5 / 5 = 0.5 s, that is about 25 steps.
    for (int i = 0; i < 40; ++i) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(CountLines(lines, "trigger:Walker"), 1);
    // The bounds leave some room around the expected 25, because the exact steps of entering and
    // leaving depend on how the overlap is found.
    const long stays = CountLines(lines, "stay:Walker");
    EXPECT_GE(stays, 20);
    EXPECT_LE(stays, 28);
    EXPECT_EQ(lines.front(), "trigger:Walker") << "the begin comes before the first stay";

    // After 40 steps the walker has gone 4 units and stands at x = 2.5, outside the 1.25 at which
    // the two circles touch.
    lines.clear();
    for (int i = 0; i < 10; ++i) {
        world.RunFrame(kFrame);
    }
    EXPECT_TRUE(lines.empty()) << "nothing after the walker has left";
}

TEST(ContactDispatch, AHandlerThatDestroysTheOtherSideStopsTheOtherSidesHandlers) {
    World world;
    std::vector<std::string> lines;
    auto& wall = AddWall(world, "Wall", {1.0f, 0.0f}, {0.5f, 4.0f}, "Default");
    auto& ball = AddCircleBody(world, "Ball", {0.0f, 0.0f});
    // Box2D decides which side is reported first; both sides destroy the other, so exactly one
    // handler may run.
    LogContacts(wall, lines).m_onContact = [&](SceneObject& other) { world.Destroy(other); };
    LogContacts(ball, lines).m_onContact = [&](SceneObject& other) { world.Destroy(other); };
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity({5.0f, 0.0f});

    for (int i = 0; i < 20; ++i) {
        world.RunFrame(kFrame);
    }
    // A single line means that the second handler was skipped although its contact had already
    // happened. The object left over is the one whose handler ran.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(ContactDispatch, AColliderDisabledByAnEarlierHandlerOfTheSameStepGetsNoContact) {
    World world;
    std::vector<std::string> lines;
    auto& zone =
        AddCircleBody(world, "Zone", {0.0f, 0.0f}, {.radius = 1.0f, .trigger = true, .kinematic = true});
    // Both guests start inside the zone's radius of 1, so neither has to travel and their touches
    // begin together.
    auto& first = AddCircleBody(world, "GuestA", {0.4f, 0.0f});
    auto& second = AddCircleBody(world, "GuestB", {-0.4f, 0.0f});
    // Both touches begin in the same step; whichever is handled first disables the other guest.
    LogContacts(zone, lines).m_onContact = [&](SceneObject& other) {
        // Picks the guest that was not reported. The handler also runs on stays if the recorder
        // calls it there, and the choice would then still be the same guest.
        SceneObject& rival = &other == &first ? second : first;
        rival.GetComponent<engine::Collider>()->SetEnabled(false);
    };
    for (int i = 0; i < 5; ++i) {
        world.RunFrame(kFrame);
    }
    const long firstTriggers = CountLines(lines, "trigger:GuestA");
    const long secondTriggers = CountLines(lines, "trigger:GuestB");
    EXPECT_EQ(firstTriggers + secondTriggers, 1);
    // The order of the two touches is not fixed, so the names are worked out from the one that was
    // reported.
    const std::string disabled = firstTriggers == 1 ? "GuestB" : "GuestA";
    EXPECT_EQ(CountLines(lines, "stay:" + disabled), 0);
    // Five frames hold the begin and at least three stays for the guest left enabled. This shows
    // that disabling one collider does not cut off the other.
    EXPECT_GE(CountLines(lines, "stay:" + std::string(firstTriggers == 1 ? "GuestA" : "GuestB")), 3);
}

TEST(ContactDispatch, ADeactivatedObjectLeavesTheWorldAndComesBackWhereItsTransformIs) {
    World world;
    std::vector<std::string> lines;
    auto& zone =
        AddCircleBody(world, "Zone", {0.0f, 0.0f}, {.radius = 1.0f, .trigger = true, .kinematic = true});
    auto& guest = AddCircleBody(world, "Guest", {0.0f, 0.0f}, {.kinematic = false});
    LogContacts(zone, lines);
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    ASSERT_EQ(CountLines(lines, "trigger:Guest"), 1);

    guest.SetActive(false);
    // Cleared after the deactivation, so only what the next frame reports is judged.
    lines.clear();
    world.RunFrame(kFrame);
    EXPECT_TRUE(lines.empty()) << "no stay for an inactive object";

    // Moved while inactive. If the body came back at its old place in the middle of the zone, a
    // new trigger line would appear.
    guest.GetTransform().SetPosition(engine::Vec3{10.0f, 0.0f, 0.0f});
    guest.SetActive(true);
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    EXPECT_TRUE(lines.empty()) << "back far away from the zone";
    EXPECT_FLOAT_EQ(guest.GetComponent<engine::Rigidbody2D>()->Position().x, 10.0f);

    // This time the object is active when its transform is moved. At 0.5 it lies inside the zone
    // again, and since the list was still empty the expected count is one fresh begin.
    guest.GetTransform().SetPosition(engine::Vec3{0.5f, 0.0f, 0.0f});
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    EXPECT_EQ(CountLines(lines, "trigger:Guest"), 1) << "a transform moved by code moves the body";
}

} // namespace
