#include "engine/physics/ContactRecorder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace engine {

namespace {
ColliderHandle HandleOf(b2Fixture* fixture) {
    return ColliderHandle::Decode(fixture->GetUserData().pointer);
}
} // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    ContactBegin begin;
    begin.a = HandleOf(fixtureA);
    begin.b = HandleOf(fixtureB);
    begin.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    if (!begin.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        begin.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < begin.pointCount && i < 2; ++i) {
            begin.points[i] = {manifold.points[i].x, manifold.points[i].y};
        }
        begin.normal = {manifold.normal.x, manifold.normal.y};
        const b2Vec2 point = begin.pointCount > 0 ? manifold.points[0] : fixtureA->GetBody()->GetPosition();
        const b2Vec2 velocity = fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                                fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(point);
        begin.relativeVelocity = {velocity.x, velocity.y};
        // Box2D reports a new touch before it solves it (in the step's collision pass, or at the
        // time of impact of a continuous body), so these are the velocities the bodies came in with.
        const b2Vec2 a = fixtureA->GetBody()->GetLinearVelocity();
        const b2Vec2 b = fixtureB->GetBody()->GetLinearVelocity();
        begin.velocityA = {a.x, a.y};
        begin.velocityB = {b.x, b.y};
    }
    m_begins.push_back(begin);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    if (fixtureA->IsSensor() || fixtureB->IsSensor()) {
        m_onTriggerEnd(HandleOf(fixtureA), HandleOf(fixtureB));
    }
}

} // namespace engine
