#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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
// Half the thickness given to edge segments when they are handed out as outlines.
constexpr float kSegmentHalfWidth = 0.01f;
constexpr int kCircleOutlineSides = 12;
constexpr size_t kPrefetchAhead = 8;

bool Accepts(const b2Fixture& fixture, uint16_t layerMask, bool hitTriggers) {
    return (fixture.GetFilterData().categoryBits & layerMask) != 0 && (hitTriggers || !fixture.IsSensor());
}

bool ShouldTouch(const b2Fixture& a, const b2Fixture& b) {
    const b2Filter& fa = a.GetFilterData();
    const b2Filter& fb = b.GetFilterData();
    return (fa.maskBits & fb.categoryBits) != 0 && (fa.categoryBits & fb.maskBits) != 0;
}

// A collider takes part in a contact while it exists, is enabled, its object is active and not about
// to be destroyed, and it is in Box2D.
bool Live(const Collider* collider) {
    return collider != nullptr && collider->IsActiveAndEnabled() && !collider->GetObject().IsDestroyPending();
}

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(const PhysicsWorld& physics, uint16_t mask, bool hitTriggers)
        : m_physics(physics), m_mask(mask), m_hitTriggers(hitTriggers) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!Accepts(*fixture, m_mask, m_hitTriggers)) {
            return -1.0f;
        }
        Collider* collider = m_physics.Resolve(static_cast<uint64_t>(fixture->GetUserData().pointer));
        if (collider == nullptr) {
            return -1.0f;
        }
        m_hit = RaycastHit{collider, {point.x, point.y}, {normal.x, normal.y}, 0.0f};
        m_fraction = fraction;
        return fraction;
    }

    std::optional<RaycastHit> m_hit;
    float m_fraction = 1.0f;

private:
    const PhysicsWorld& m_physics;
    uint16_t m_mask;
    bool m_hitTriggers;
};

// Every solid fixture a sensor's path crosses that its filter accepts.
class PathRay final : public b2RayCastCallback {
public:
    explicit PathRay(const b2Fixture& sensor) : m_sensor(sensor) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (fixture->GetBody() != m_sensor.GetBody() && !fixture->IsSensor() &&
            ShouldTouch(m_sensor, *fixture)) {
            m_hits.emplace_back(fraction, fixture);
        }
        return 1.0f;
    }

    std::vector<std::pair<float, b2Fixture*>> m_hits;

private:
    const b2Fixture& m_sensor;
};

class BoxQuery final : public b2QueryCallback {
public:
    BoxQuery(const PhysicsWorld& physics, const b2PolygonShape& box, uint16_t mask, bool hitTriggers)
        : m_physics(physics), m_box(box), m_mask(mask), m_hitTriggers(hitTriggers) {}

    bool ReportFixture(b2Fixture* fixture) override {
        if (!Accepts(*fixture, m_mask, m_hitTriggers)) {
            return true;
        }
        Collider* collider = m_physics.Resolve(static_cast<uint64_t>(fixture->GetUserData().pointer));
        if (collider == nullptr || std::find(m_found.begin(), m_found.end(), collider) != m_found.end()) {
            return true;
        }
        b2Transform identity;
        identity.SetIdentity();
        const b2Shape* shape = fixture->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            if (b2TestOverlap(&m_box, 0, shape, child, identity, fixture->GetBody()->GetTransform())) {
                m_found.push_back(collider);
                break;
            }
        }
        return true;
    }

    std::vector<Collider*> m_found;

private:
    const PhysicsWorld& m_physics;
    const b2PolygonShape& m_box;
    uint16_t m_mask;
    bool m_hitTriggers;
};

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

std::vector<Vec2> SegmentQuad(Vec2 a, Vec2 b) {
    const Vec2 along = (b - a).Normalized() * kSegmentHalfWidth;
    const Vec2 side{-along.y, along.x};
    return {a - along - side, b + along - side, b + along + side, a - along + side};
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : m_world(world) {
    m_layers = world.HasAssets() ? &world.Assets().Layers() : &m_ownLayers;
    m_recorder = std::make_unique<ContactRecorder>([this](uint64_t a, uint64_t b) { RemoveOverlap(a, b); });
    m_box2d = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    m_box2d->SetContactListener(m_recorder.get());
    // Every body is handled each step anyway, and a sleeping body would stop reporting its triggers.
    m_box2d->SetAllowSleeping(false);
    m_shots = std::make_unique<ShotPath>(*m_layers, [this](uint64_t a, uint64_t b) { RemoveOverlap(a, b); });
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

Collider* PhysicsWorld::Resolve(uint64_t handle) const {
    const auto slot = static_cast<uint32_t>(handle & 0xFFFFFFFFu);
    const auto generation = static_cast<uint32_t>(handle >> 32);
    if (slot == 0 || slot > m_slots.size() || m_slots[slot - 1].generation != generation) {
        return nullptr;
    }
    return m_slots[slot - 1].collider;
}

uint64_t PhysicsWorld::Register(Collider& collider) {
    uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    m_slots[index].collider = &collider;
    return (static_cast<uint64_t>(m_slots[index].generation) << 32) | (index + 1);
}

void PhysicsWorld::Release(uint64_t handle) {
    const auto slot = static_cast<uint32_t>(handle & 0xFFFFFFFFu);
    if (Resolve(handle) == nullptr) {
        return;
    }
    m_slots[slot - 1].collider = nullptr;
    ++m_slots[slot - 1].generation;
    m_freeSlots.push_back(slot - 1);
}

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    if (body.m_listIndex >= 0) {
        return;
    }
    body.m_listIndex = static_cast<int32_t>(m_bodies.size());
    m_bodies.push_back(&body);
}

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
    def.enabled = false;
    return m_box2d->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    assert(!m_box2d->IsLocked());
    m_box2d->DestroyBody(body);
}

void PhysicsWorld::AddOverlap(uint64_t a, uint64_t b) {
    const auto key = Key(a, b);
    if (m_overlapIndex.contains(key)) {
        return;
    }
    m_overlapIndex.emplace(key, m_overlaps.size());
    m_overlaps.emplace_back(a, b);
}

void PhysicsWorld::RemoveOverlap(uint64_t a, uint64_t b) {
    const auto found = m_overlapIndex.find(Key(a, b));
    if (found == m_overlapIndex.end()) {
        return;
    }
    const size_t index = found->second;
    m_overlapIndex.erase(found);
    if (index + 1 != m_overlaps.size()) {
        m_overlaps[index] = m_overlaps.back();
        m_overlapIndex[Key(m_overlaps[index].first, m_overlaps[index].second)] = index;
    }
    m_overlaps.pop_back();
}

void PhysicsWorld::Prefetch(size_t index) const {
    // Thousands of bodies live all over the heap: fetch the component a few bodies ahead, and the
    // object (its transform) of the one after next, so the walk does not wait on memory each time.
    if (index + kPrefetchAhead < m_bodies.size()) {
        __builtin_prefetch(m_bodies[index + kPrefetchAhead]);
    }
    if (index + kPrefetchAhead / 2 < m_bodies.size()) {
        const Rigidbody2D* ahead = m_bodies[index + kPrefetchAhead / 2];
        __builtin_prefetch(&ahead->GetObject());
        __builtin_prefetch(ahead->m_body);
    }
}

void PhysicsWorld::FixedStep(World&, float step) {
    m_walkingBodies = true;
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        Prefetch(i);
        m_bodies[i]->PushPose(step);
    }
    for (Collider* collider : m_statics) {
        collider->Sync();
    }
    m_walkingBodies = false;
    ChoosePaths();
    m_shots->Step(step, m_statics, m_bodies, m_shotBegins, m_reconsider);
    ChoosePaths();
    m_box2d->Step(step, kVelocityIterations, kPositionIterations);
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
    m_shotBegins.clear();
    Dispatch(begins);
}

void PhysicsWorld::SweepTriggers(Rigidbody2D& body, std::vector<ContactBegin>& begins) {
    const b2Vec2 from(body.m_stepStart.x, body.m_stepStart.y);
    const b2Vec2 to = body.m_body->GetPosition();
    if (b2DistanceSquared(from, to) < b2_linearSlop * b2_linearSlop) {
        return;
    }
    for (b2Fixture* sensor = body.m_body->GetFixtureList(); sensor != nullptr; sensor = sensor->GetNext()) {
        if (!sensor->IsSensor()) {
            continue;
        }
        PathRay ray(*sensor);
        m_box2d->RayCast(&ray, from, to);
        std::sort(ray.m_hits.begin(), ray.m_hits.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        const auto sensorHandle = static_cast<uint64_t>(sensor->GetUserData().pointer);
        for (const auto& [fraction, hit] : ray.m_hits) {
            const auto hitHandle = static_cast<uint64_t>(hit->GetUserData().pointer);
            const auto key = Key(sensorHandle, hitHandle);
            // Still overlapping at the end: Box2D reports that touch itself.
            bool overlapsNow = false;
            for (int32 child = 0; child < hit->GetShape()->GetChildCount() && !overlapsNow; ++child) {
                overlapsNow = b2TestOverlap(sensor->GetShape(), 0, hit->GetShape(), child,
                                            body.m_body->GetTransform(), hit->GetBody()->GetTransform());
            }
            const bool reported = std::any_of(begins.begin(), begins.end(), [&](const ContactBegin& begin) {
                return Key(begin.a, begin.b) == key;
            });
            if (!overlapsNow && !reported && !m_overlapIndex.contains(key)) {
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

void PhysicsWorld::Dispatch(std::vector<ContactBegin>& begins) {
    // Every overlap that began is known before any handler runs, so an end caused by a handler
    // finds it.
    for (const ContactBegin& begin : begins) {
        if (begin.trigger && !begin.swept) {
            AddOverlap(begin.a, begin.b);
        }
    }
    for (const ContactBegin& begin : begins) {
        if (begin.trigger) {
            DispatchTrigger(begin.a, begin.b,
                            [](Component& component, Collider& other) { component.OnTriggerBegin(other); });
        } else {
            DispatchCollision(begin);
        }
    }
    // Handlers may end overlaps while the stays are dispatched: walk a copy, skipping ended ones.
    const auto overlaps = m_overlaps;
    for (const auto& [a, b] : overlaps) {
        if (m_overlapIndex.contains(Key(a, b))) {
            DispatchTrigger(a, b,
                            [](Component& component, Collider& other) { component.OnTriggerStay(other); });
        }
    }
}

namespace {
// Calls handler on each enabled component of the objects that receive self's contacts, checking
// before every call that both sides are still live.
template <class Handler> void SendTo(Collider& self, Collider& other, Handler handler) {
    SceneObject* receivers[2] = {&self.BodyObject(), &self.GetObject()};
    const int count = receivers[0] == receivers[1] ? 1 : 2;
    for (int r = 0; r < count; ++r) {
        SceneObject& object = *receivers[r];
        const size_t components = object.Components().size();
        for (size_t i = 0; i < components; ++i) {
            if (!Live(&self) || !Live(&other)) {
                return;
            }
            Component& component = *object.Components()[i];
            if (component.IsEnabled()) {
                handler(component);
            }
        }
    }
}

Collision SideOf(const ContactBegin& begin, Collider& self, Collider& other, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = selfIsA ? begin.relativeVelocity : -begin.relativeVelocity;
    collision.contactCount = std::min(begin.pointCount, Collision::kMaxContacts);
    // Box2D's normal points from A to B; the receiver's points from the other side toward it.
    const Vec2 normal = selfIsA ? -begin.normal : begin.normal;
    for (int i = 0; i < collision.contactCount; ++i) {
        collision.contacts[static_cast<size_t>(i)] = {begin.points[i], normal};
    }
    return collision;
}
} // namespace

void PhysicsWorld::DispatchCollision(const ContactBegin& begin) {
    Collider* a = Resolve(begin.a);
    Collider* b = Resolve(begin.b);
    if (!Live(a) || !Live(b)) {
        return;
    }
    const Collision forA = SideOf(begin, *a, *b, true);
    SendTo(*a, *b, [&](Component& component) { component.OnCollisionBegin(forA); });
    const Collision forB = SideOf(begin, *b, *a, false);
    SendTo(*b, *a, [&](Component& component) { component.OnCollisionBegin(forB); });
}

template <class Call> void PhysicsWorld::DispatchTrigger(uint64_t handleA, uint64_t handleB, Call call) {
    Collider* a = Resolve(handleA);
    Collider* b = Resolve(handleB);
    if (!Live(a) || !Live(b)) {
        return;
    }
    SendTo(*a, *b, [&](Component& component) { call(component, *b); });
    SendTo(*b, *a, [&](Component& component) { call(component, *a); });
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                uint16_t layerMask, bool hitTriggers) const {
    const Vec2 unit = direction.Normalized();
    if (unit.SquaredLength() == 0.0f || !(distance > 0.0f) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    const Vec2 end = origin + unit * distance;
    ClosestRay ray(*this, layerMask, hitTriggers);
    m_box2d->RayCast(&ray, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    // Shots on the shot path are circles outside Box2D; as there, one around the origin is not seen.
    m_shots->ForEachShot(layerMask, [&](uint64_t handle, Vec2 centre, float radius, bool trigger) {
        const Vec2 offset = origin - centre;
        const float along = Vec2::Dot(offset, unit);
        const float rest = offset.SquaredLength() - radius * radius;
        const float discriminant = along * along - rest;
        if ((trigger && !hitTriggers) || rest <= 0.0f || along > 0.0f || discriminant < 0.0f) {
            return;
        }
        const float fraction = (-along - std::sqrt(discriminant)) / distance;
        Collider* collider = Resolve(handle);
        if (collider == nullptr || fraction > ray.m_fraction || (ray.m_hit && fraction == ray.m_fraction)) {
            return;
        }
        const Vec2 point = origin + unit * (fraction * distance);
        ray.m_hit = RaycastHit{collider, point, (point - centre).Normalized(), 0.0f};
        ray.m_fraction = fraction;
    });
    if (ray.m_hit) {
        ray.m_hit->distance = ray.m_fraction * distance;
    }
    return ray.m_hit;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, uint16_t layerMask,
                                                bool hitTriggers) const {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return {};
    }
    b2PolygonShape box;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f, b2Vec2(center.x, center.y), angle * kDegToRad);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB bounds;
    box.ComputeAABB(&bounds, identity, 0);
    BoxQuery query(*this, box, layerMask, hitTriggers);
    m_box2d->QueryAABB(&query, bounds);
    m_shots->ForEachShot(layerMask, [&](uint64_t handle, Vec2 centre, float radius, bool trigger) {
        b2CircleShape circle;
        circle.m_radius = radius;
        b2Transform at;
        at.Set(b2Vec2(centre.x, centre.y), 0.0f);
        Collider* collider = Resolve(handle);
        if ((hitTriggers || !trigger) && collider != nullptr &&
            b2TestOverlap(&box, 0, &circle, 0, identity, at)) {
            query.m_found.push_back(collider);
        }
    });
    return std::move(query.m_found);
}

std::vector<std::vector<Vec2>> PhysicsWorld::StaticOutlines(uint16_t layerMask) const {
    std::vector<std::vector<Vec2>> outlines;
    for (const Collider* collider : m_statics) {
        if (!collider->IsActiveAndEnabled()) {
            continue;
        }
        for (const b2Fixture* fixture : collider->m_fixtures) {
            if ((fixture->GetFilterData().categoryBits & layerMask) == 0 || fixture->IsSensor()) {
                continue;
            }
            const b2Transform& xf = fixture->GetBody()->GetTransform();
            const b2Shape* shape = fixture->GetShape();
            if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                std::vector<Vec2> outline;
                for (int32 i = 0; i < polygon->m_count; ++i) {
                    outline.push_back(ToVec(b2Mul(xf, polygon->m_vertices[i])));
                }
                outlines.push_back(std::move(outline));
            } else if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                const Vec2 centre = ToVec(b2Mul(xf, circle->m_p));
                std::vector<Vec2> outline;
                for (int i = 0; i < kCircleOutlineSides; ++i) {
                    const float a =
                        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleOutlineSides;
                    outline.push_back(centre + Vec2{std::cos(a), std::sin(a)} * circle->m_radius);
                }
                outlines.push_back(std::move(outline));
            } else if (shape->GetType() == b2Shape::e_edge) {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                outlines.push_back(
                    SegmentQuad(ToVec(b2Mul(xf, edge->m_vertex1)), ToVec(b2Mul(xf, edge->m_vertex2))));
            }
        }
    }
    return outlines;
}

} // namespace engine
