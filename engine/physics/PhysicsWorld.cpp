/*
 * Drives each physics step across two movers, Box2D and the shot path, and gathers what touched
 * into one list of contacts. Colliders are reached through handles in a slot table, while bodies
 * and bodiless colliders sit in plain lists whose entries know their own index. Poses and
 * velocities go into Box2D before its step and poses come back after it. Bodies that want to
 * change mover during a walk only queue up, and the queue is emptied before Box2D steps. Contact
 * handlers run last, when nothing is being walked.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDispatcher.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShotPath.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr size_t kPrefetchAhead = 8;

// Both sides must accept each other: category 2 with mask 4 against category 4 with mask 1 fails,
// because the second does not accept category 2.
bool ShouldTouch(const b2Fixture& a, const b2Fixture& b) {
    const b2Filter& fa = a.GetFilterData();
    const b2Filter& fb = b.GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fa.categoryBits & fb.maskBits) != 0;
}

// Every solid fixture a sensor's path crosses that its filter accepts.
class PathRay final : public b2RayCastCallback {
public:
    explicit PathRay(const b2Fixture& sensor) : m_sensor(sensor) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (fixture->GetBody() != m_sensor.GetBody() && !fixture->IsSensor() &&
            ShouldTouch(m_sensor, *fixture)) {
            m_hits.emplace_back(fraction, fixture);
        }
        // Returning 1 keeps the ray at full length, so fixtures behind this one are reported too;
        // returning the fraction would clip the ray here.
        return 1.0f;
    }

    std::vector<std::pair<float, b2Fixture*>> m_hits;

private:
    const b2Fixture& m_sensor;
};

} // namespace

// Both end-of-overlap callbacks go through m_contacts, so it is made first. The layer table is
// chosen before the shot path, which is handed a reference to it. Box2D keeps only a raw pointer
// to the recorder, so the recorder must outlive the b2World.
PhysicsWorld::PhysicsWorld(World& world) : m_world(world) {
    m_contacts =
        std::make_unique<ContactDispatcher>([this](ColliderHandle handle) { return Resolve(handle); });
    m_layers = world.HasAssets() ? &world.Assets().Layers() : &m_ownLayers;
    m_recorder = std::make_unique<ContactRecorder>(
        [this](ColliderHandle a, ColliderHandle b) { m_contacts->RemoveOverlap(a, b); });
    m_box2d = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    m_box2d->SetContactListener(m_recorder.get());
    // Every body is handled each step anyway, and a sleeping body would stop reporting its triggers.
    m_box2d->SetAllowSleeping(false);
    m_shots = std::make_unique<ShotPath>(
        *m_layers, [this](ColliderHandle a, ColliderHandle b) { m_contacts->RemoveOverlap(a, b); });
}

PhysicsWorld::~PhysicsWorld() {
    // Box2D reports the end of every touching contact while it tears down; nothing listens any more.
    m_box2d->SetContactListener(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* physics = world.GetSystem<PhysicsWorld>()) {
        return *physics;
    }
    return world.AddSystem<PhysicsWorld>(world);
}

// Layers 1 and 3 give 2 | 8 = 10. No names, or only unknown ones, give 0.
uint16_t PhysicsWorld::LayerMask(std::initializer_list<std::string_view> names) const {
    uint16_t mask = 0;
    for (std::string_view name : names) {
        if (const auto layer = m_layers->Find(name)) {
            mask = static_cast<uint16_t>(mask | (1u << *layer));
        } else {
            Log::Error("Unknown physics layer \"{}\"", name);
        }
    }
    return mask;
}

// Null when the table no longer knows the handle, which callers must expect: a contact may be
// dispatched after its collider was released.
Collider* PhysicsWorld::Resolve(ColliderHandle handle) const {
    Collider* const* collider = m_colliders.Find(handle);
    return collider != nullptr ? *collider : nullptr;
}

ColliderHandle PhysicsWorld::Register(Collider& collider) {
    return m_colliders.Insert(&collider);
}

void PhysicsWorld::Release(ColliderHandle handle) {
    m_colliders.Erase(handle);
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    if (body.m_listIndex >= 0) {
        return;
    }
    body.m_listIndex = static_cast<int32_t>(m_bodies.size());
    m_bodies.push_back(&body);
}

// Swaps the last body into the gap: removing A from [A, B, C] leaves [C, B] with C at index 0. The
// body's own index is cleared last, so this also holds when the body is itself the last one. A
// negative index means not listed, which makes a second removal harmless.
void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
    if (body.m_listIndex < 0) {
        return;
    }
    Rigidbody2D* last = m_bodies.back();
    m_bodies[static_cast<size_t>(body.m_listIndex)] = last;
    last->m_listIndex = body.m_listIndex;
    m_bodies.pop_back();
    body.m_listIndex = -1;
}

bool PhysicsWorld::Walking() const {
    return m_walkingBodies || m_shots->Stepping();
}

void PhysicsWorld::Reconsider(Rigidbody2D& body) {
    if (std::find(m_reconsider.begin(), m_reconsider.end(), &body) == m_reconsider.end()) {
        m_reconsider.push_back(&body);
    }
}

void PhysicsWorld::ChoosePaths() {
    // Choosing may make more bodies reconsider (a body leaving calls nothing that walks), so walk by index.
    for (size_t i = 0; i < m_reconsider.size(); ++i) {
        m_reconsider[i]->ChoosePath();
    }
    m_reconsider.clear();
}

// The shot path is told about triggers as well, because the list of statics it steps against holds
// them too.
void PhysicsWorld::StaticChanged(const Collider& collider) {
    m_shots->StaticsChanged();
    if (!collider.IsTrigger()) {
        ++m_staticVersion;
    }
}

void PhysicsWorld::AddStatic(Collider& collider) {
    if (collider.m_staticIndex >= 0) {
        return;
    }
    collider.m_staticIndex = static_cast<int32_t>(m_statics.size());
    m_statics.push_back(&collider);
    StaticChanged(collider);
}

void PhysicsWorld::RemoveStatic(Collider& collider) {
    if (collider.m_staticIndex < 0) {
        return;
    }
    Collider* last = m_statics.back();
    m_statics[static_cast<size_t>(collider.m_staticIndex)] = last;
    last->m_staticIndex = collider.m_staticIndex;
    m_statics.pop_back();
    collider.m_staticIndex = -1;
    StaticChanged(collider);
}

b2Body* PhysicsWorld::CreateBody(bool isStatic, Vec2 position, float degrees) {
    assert(!m_box2d->IsLocked());
    b2BodyDef def;
    def.type = isStatic ? b2_staticBody : b2_dynamicBody;
    def.position.Set(position.x, position.y);
    def.angle = degrees * kDegToRad;
    // Starts disabled, so that pose, velocity and fixtures can be set before the body takes part;
    // Rigidbody2D enables it on entering Box2D.
    def.enabled = false;
    return m_box2d->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    assert(!m_box2d->IsLocked());
    m_box2d->DestroyBody(body);
}

void PhysicsWorld::Prefetch(size_t index) const {
    // Thousands of bodies live all over the heap: fetch the component a few bodies ahead, and the
    // object (its transform) of the one after next, so the walk does not wait on memory each time.
    if (index + kPrefetchAhead < m_bodies.size()) {
        __builtin_prefetch(m_bodies[index + kPrefetchAhead]);
    }
    // At index 10 the component of body 18 is fetched, then the object of body 14, whose component
    // was asked for four bodies earlier and can now be read without a long wait.
    if (index + kPrefetchAhead / 2 < m_bodies.size()) {
        const Rigidbody2D* ahead = m_bodies[index + kPrefetchAhead / 2];
        __builtin_prefetch(&ahead->GetObject());
        __builtin_prefetch(ahead->m_body);
    }
}

void PhysicsWorld::FixedStep(World& world, float step) {
    const uint64_t stepCount = world.GetTime().FixedStepCount();
    m_walkingBodies = true;
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Prefetch(i);
        m_bodies[i]->PushPose(step, stepCount);
    }
    // Colliders without a body have no PushPose to sync them, so the step does it, before the
    // shots move against them.
    for (Collider* collider : m_statics) {
        collider->Sync();
    }
    m_walkingBodies = false;
    // Path changes asked for during the walk happen now: joining or leaving edits m_bodies, and a
    // removal in mid-walk could swap an unvisited body into a visited slot.
    ChoosePaths();
    m_shots->Step(step, stepCount, m_statics, m_bodies, m_shotBegins, m_reconsider);
    // A shot that must leave its path enters Box2D here, in time for the Box2D step below.
    ChoosePaths();
    m_box2d->Step(step, kVelocityIterations, kPositionIterations);
    // Taken before the sweep, which needs Box2D's own touches to avoid reporting a pair twice.
    std::vector<ContactBegin> begins = m_recorder->TakeBegins();
    m_walkingBodies = true;
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Prefetch(i);
        Rigidbody2D& body = *m_bodies[i];
        body.PullPose();
        if (body.m_continuous) {
            SweepTriggers(body, begins);
        }
    }
    m_walkingBodies = false;
    begins.insert(begins.end(), m_shotBegins.begin(), m_shotBegins.end());
    // Emptied before the handlers run, so these contacts cannot be dispatched again next step.
    m_shotBegins.clear();
    m_contacts->Dispatch(begins);
}

// Catches solid fixtures that a fast sensor passed right through within one step. The path tested
// is the line of the body's origin from its pose before the Box2D step to its pose after it, not
// the swept shape.
void PhysicsWorld::SweepTriggers(Rigidbody2D& body, std::vector<ContactBegin>& begins) {
    const b2Vec2 from(body.m_stepStart.x, body.m_stepStart.y);
    const b2Vec2 to = body.m_body->GetPosition();
    // A body that hardly moved cannot have jumped over anything, and a ray needs a length to have
    // a direction.
    if (b2DistanceSquared(from, to) < b2_linearSlop * b2_linearSlop) {
        return;
    }
    for (b2Fixture* sensor = body.m_body->GetFixtureList(); sensor != nullptr; sensor = sensor->GetNext()) {
        if (!sensor->IsSensor()) {
            continue;
        }
        PathRay ray(*sensor);
        m_box2d->RayCast(&ray, from, to);
        // Box2D reports ray hits in no particular order; sorting by fraction makes the contacts
        // begin in the order the sensor met them.
        std::sort(ray.m_hits.begin(), ray.m_hits.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        const auto sensorHandle = ColliderHandle::Decode(sensor->GetUserData().pointer);
        for (const auto& [fraction, hit] : ray.m_hits) {
            const auto hitHandle = ColliderHandle::Decode(hit->GetUserData().pointer);
            // Still overlapping at the end: Box2D reports that touch itself.
            bool overlapsNow = false;
            for (int32 child = 0; child < hit->GetShape()->GetChildCount() && !overlapsNow; ++child) {
                overlapsNow = b2TestOverlap(sensor->GetShape(), 0, hit->GetShape(), child,
                                            body.m_body->GetTransform(), hit->GetBody()->GetTransform());
            }
            // The search includes touches this sweep has already added, so a fixture the ray hits
            // in several child shapes still begins only once.
            const bool reported = std::any_of(begins.begin(), begins.end(), [&](const ContactBegin& begin) {
                return ContactDispatcher::SamePair(begin.a, begin.b, sensorHandle, hitHandle);
            });
            // A pair already overlapping before this step is left out as well, since its touch
            // began earlier.
            if (!overlapsNow && !reported && !m_contacts->Overlapping(sensorHandle, hitHandle)) {
                ContactBegin begin;
                begin.a = sensorHandle;
                begin.b = hitHandle;
                begin.trigger = true;
                begin.swept = true;
                begins.push_back(begin);
            }
        }
    }
}

} // namespace engine
