#include "engine/physics/ShotPath.h"

#include "engine/core/SceneObject.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>
#include <cassert>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Larger circles stay Box2D bodies: what they hit feels their push.
constexpr float kMaxShotRadius = 0.5f;
// Rebounds resolved per shot and step; a shot caught in a corner stops for the rest of the step.
constexpr int kMaxHitsPerStep = 4;
// A solid shape this close (beyond both radii) still touches: Box2D's own slop.
constexpr float kTouchSlop = b2_linearSlop;
// A move along a surface that presses into it by less than this (relative to the move) slides.
constexpr float kInwardTolerance = 1e-4f;

const b2Vec2 kCentre(0.0f, 0.0f);

uint16_t Bit(int layer) {
    return static_cast<uint16_t>(1u << layer);
}

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

Vec2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

Vec2 Min(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

Vec2 Max(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The entry's body pose time seconds into the step.
b2Transform PoseAt(const ShotGrid::Entry& entry, float time) {
    b2Transform pose;
    pose.Set(ToB2(entry.origin + entry.velocity * time), entry.angle);
    return pose;
}

// How far a shot circle is from a shape: the gap beyond both radii (negative when they overlap), the
// normal from the shape toward the shot and the point on the shape's surface nearest the shot.
struct Gap {
    float distance = 0.0f;
    Vec2 normal;
    Vec2 point;
};

Gap Measure(const ShotGrid::Entry& entry, const b2Transform& pose, const b2DistanceProxy& shot, Vec2 centre,
            Vec2 heading) {
    b2DistanceInput input;
    input.proxyA.Set(entry.fixture->GetShape(), entry.child);
    input.proxyB = shot;
    input.transformA = pose;
    input.transformB.Set(ToB2(centre), 0.0f);
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    Gap gap;
    if (output.distance > b2_epsilon) {
        gap.normal = ToVec(output.pointB - output.pointA) * (1.0f / output.distance);
    } else {
        // The shot's centre is inside the shape's core: push it back the way it came.
        gap.normal = (-heading).Normalized();
    }
    gap.distance = output.distance - input.proxyA.m_radius - shot.m_radius;
    gap.point = ToVec(output.pointA) + gap.normal * input.proxyA.m_radius;
    return gap;
}

// The fraction of its translation at which the shot starting at from first touches the shape, which
// moves by its own velocity meanwhile: Box2D's own time of impact, as its continuous collision uses it.
bool Cast(const ShotGrid::Entry& entry, float elapsed, float duration, const b2DistanceProxy& shot, Vec2 from,
          Vec2 translation, float& fraction) {
    b2TOIInput input;
    input.proxyA.Set(entry.fixture->GetShape(), entry.child);
    input.proxyB = shot;
    const Vec2 start = entry.origin + entry.velocity * elapsed;
    input.sweepA.localCenter.SetZero();
    input.sweepA.c0 = ToB2(start);
    input.sweepA.c = ToB2(start + entry.velocity * duration);
    input.sweepA.a0 = input.sweepA.a = entry.angle;
    input.sweepA.alpha0 = 0.0f;
    input.sweepB.localCenter.SetZero();
    input.sweepB.c0 = ToB2(from);
    input.sweepB.c = ToB2(from + translation);
    input.sweepB.a0 = input.sweepB.a = 0.0f;
    input.sweepB.alpha0 = 0.0f;
    input.tMax = 1.0f;
    b2TOIOutput output;
    b2TimeOfImpact(&output, &input);
    if (output.state != b2TOIOutput::e_touching) {
        return false;
    }
    fraction = output.t;
    return true;
}

bool Filters(uint16_t categoryA, uint16_t maskA, uint16_t categoryB, uint16_t maskB) {
    return (categoryA & maskB) != 0 && (categoryB & maskA) != 0;
}

ShotGrid::Entry EntryOf(const b2Fixture& fixture, int32 child, const b2Transform& pose, Vec2 velocity,
                        float step) {
    ShotGrid::Entry entry;
    entry.fixture = &fixture;
    entry.child = child;
    // Box2D has no const way to read the user data, which holds the collider's handle.
    entry.handle = ColliderHandle::Decode(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
    entry.category = fixture.GetFilterData().categoryBits;
    entry.mask = fixture.GetFilterData().maskBits;
    entry.sensor = fixture.IsSensor();
    entry.origin = ToVec(pose.p);
    entry.angle = pose.q.GetAngle();
    entry.velocity = velocity;
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, pose, child);
    const Vec2 moved = velocity * step;
    entry.lo = Min(ToVec(box.lowerBound), ToVec(box.lowerBound) + moved);
    entry.hi = Max(ToVec(box.upperBound), ToVec(box.upperBound) + moved);
    return entry;
}
} // namespace

ShotPath::ShotPath(const LayerTable& layers, std::function<void(ColliderHandle, ColliderHandle)> onTriggerEnd)
    : m_layers(layers), m_onTriggerEnd(std::move(onTriggerEnd)) {
    // In layer order, every layer that collides neither with itself nor with a shot layer picked before.
    for (int layer = 0; layer < layers.Count(); ++layer) {
        const uint16_t mask = layers.Mask(layer);
        if ((mask & Bit(layer)) == 0 && (mask & m_shotLayers) == 0) {
            m_shotLayers = static_cast<uint16_t>(m_shotLayers | Bit(layer));
            m_touchedLayers = static_cast<uint16_t>(m_touchedLayers | mask);
        }
    }
}

bool ShotPath::Accepts(const Rigidbody2D& body) const {
    const Collider* only = body.m_firstCollider;
    if (body.m_kinematic || body.m_gravityScale != 0.0f || only == nullptr || only->m_nextOnBody != nullptr ||
        !IsShotLayer(body.GetObject().Layer()) || body.GetTransform().Parent() != nullptr) {
        return false;
    }
    const Collider& collider = *only;
    if (&collider.GetObject() != &body.GetObject() || !collider.IsEnabled()) {
        return false;
    }
    const auto radius = collider.CentredCircle(body.GetTransform().LossyScale().XY());
    return radius && *radius <= kMaxShotRadius;
}

void ShotPath::ReadSettings(Shot& shot, const Rigidbody2D& body) {
    const Collider& collider = *body.m_firstCollider;
    Kind kind;
    kind.scale = body.GetTransform().LossyScale().XY();
    kind.radius = collider.CentredCircle(kind.scale).value_or(0.0f);
    kind.damping = body.m_linearDamping;
    kind.friction = collider.m_material.m_friction;
    kind.restitution = collider.m_material.m_bounciness;
    kind.restitutionThreshold = b2FixtureDef().restitutionThreshold;
    kind.trigger = collider.m_isTrigger;
    shot.kind = KindIndex(kind);
    shot.layer = static_cast<int16_t>(body.GetObject().Layer());
    shot.handle = collider.m_handle;
}

uint16_t ShotPath::KindIndex(const Kind& kind) {
    // A handful of shot templates make a handful of kinds; scaled shots make more. Once the table is
    // full it is made again from the shots flying now.
    constexpr size_t kMaxKinds = 4096;
    const auto found = std::find(m_kinds.begin(), m_kinds.end(), kind);
    if (found != m_kinds.end()) {
        return static_cast<uint16_t>(found - m_kinds.begin());
    }
    if (m_kinds.size() == kMaxKinds) {
        std::vector<Kind> old = std::move(m_kinds);
        m_kinds.clear();
        for (Shot& shot : m_shots) {
            const Kind& kept = old[shot.kind];
            const auto again = std::find(m_kinds.begin(), m_kinds.end(), kept);
            shot.kind = static_cast<uint16_t>(again - m_kinds.begin());
            if (again == m_kinds.end()) {
                m_kinds.push_back(kept);
            }
        }
        return KindIndex(kind);
    }
    m_kinds.push_back(kind);
    return static_cast<uint16_t>(m_kinds.size() - 1);
}

ShotPath::Shot& ShotPath::Of(const Rigidbody2D& body) {
    assert(body.m_shotIndex >= 0);
    return m_shots[static_cast<size_t>(body.m_shotIndex)];
}

const ShotPath::Shot& ShotPath::Of(const Rigidbody2D& body) const {
    assert(body.m_shotIndex >= 0);
    return m_shots[static_cast<size_t>(body.m_shotIndex)];
}

void ShotPath::Add(Rigidbody2D& body, Vec2 position, Vec2 velocity) {
    assert(!m_stepping && body.m_shotIndex < 0);
    Shot shot;
    ReadSettings(shot, body);
    shot.position = position;
    shot.faces = body.m_facesVelocity;
    shot.facedVelocity = body.m_facedVelocity;
    body.m_shotIndex = static_cast<int32_t>(m_shots.size());
    m_shots.push_back(shot);
    body.GetTransform().Hold(*this, static_cast<uint32_t>(body.m_shotIndex));
    m_velocities.push_back(velocity);
    m_steerings.push_back(body.m_steering);
    m_owners.push_back(&body);
}

void ShotPath::Remove(Rigidbody2D& body) {
    assert(!m_stepping);
    if (body.m_shotIndex < 0) {
        return;
    }
    const auto index = static_cast<size_t>(body.m_shotIndex);
    EndTouches(m_shots[index], {});
    body.GetTransform().Release();
    // The flight and the facing go on where Box2D moves the body.
    body.m_steering = m_steerings[index];
    body.m_facedVelocity = m_shots[index].facedVelocity;
    m_shots[index] = m_shots.back();
    m_velocities[index] = m_velocities.back();
    m_steerings[index] = m_steerings.back();
    m_owners[index] = m_owners.back();
    m_owners[index]->m_shotIndex = static_cast<int32_t>(index);
    if (Transform& moved = m_owners[index]->GetTransform(); moved.IsHeld()) {
        moved.Hold(*this, static_cast<uint32_t>(index));
    }
    m_shots.pop_back();
    m_velocities.pop_back();
    m_steerings.pop_back();
    m_owners.pop_back();
    body.m_shotIndex = -1;
}

void ShotPath::Refresh(Rigidbody2D& body) {
    ReadSettings(Of(body), body);
}

Vec2 ShotPath::Position(const Rigidbody2D& body) const {
    return Of(body).position;
}

void ShotPath::QueueMove(const Rigidbody2D& body) {
    Of(body).moveQueued = true;
}

void ShotPath::RebuildStatics(const std::vector<Collider*>& statics) {
    m_statics.Clear();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Collider* collider : statics) {
        for (const b2Fixture* fixture : collider->m_fixtures) {
            if ((fixture->GetFilterData().categoryBits & m_touchedLayers) == 0) {
                continue;
            }
            const b2Transform& pose = fixture->GetBody()->GetTransform();
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                const ShotGrid::Entry entry = EntryOf(*fixture, child, pose, {}, 0.0f);
                lo = Min(lo, entry.lo);
                hi = Max(hi, entry.hi);
                m_statics.Add(entry);
            }
        }
    }
    if (m_statics.Empty()) {
        lo = {-1.0f, -1.0f};
        hi = {1.0f, 1.0f};
    }
    m_statics.SetLayout(lo, hi);
    m_statics.Build();
    m_others.CopyLayout(m_statics);
    m_staticsDirty = false;
}

void ShotPath::FillOthers(const std::vector<Rigidbody2D*>& others, float step) {
    m_others.Clear();
    for (const Rigidbody2D* other : others) {
        const b2Body& body = *other->m_body;
        const Vec2 velocity = ToVec(body.GetLinearVelocity());
        for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext()) {
            if ((fixture->GetFilterData().categoryBits & m_touchedLayers) == 0) {
                continue;
            }
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                m_others.Add(EntryOf(*fixture, child, body.GetTransform(), velocity, step));
            }
        }
    }
    m_others.Build();
}

bool ShotPath::Touches(const Shot& shot, ColliderHandle other) const {
    for (uint32_t i = shot.touchStart; i < shot.touchStart + shot.touchCount; ++i) {
        if (m_touches[i].other == other) {
            return true;
        }
    }
    return false;
}

void ShotPath::EndTouches(const Shot& shot, std::span<const Touch> kept) {
    for (uint32_t i = shot.touchStart; i < shot.touchStart + shot.touchCount; ++i) {
        const Touch& touch = m_touches[i];
        const bool goesOn =
            std::any_of(kept.begin(), kept.end(), [&](const Touch& k) { return k.other == touch.other; });
        if (touch.trigger && !goesOn) {
            m_onTriggerEnd(touch.other, shot.handle);
        }
    }
}

void ShotPath::KeepTouches(Shot& shot) {
    const auto start = static_cast<uint32_t>(m_nextTouches.size());
    m_nextTouches.insert(m_nextTouches.end(), m_touches.begin() + shot.touchStart,
                         m_touches.begin() + shot.touchStart + shot.touchCount);
    shot.touchStart = start;
}

bool ShotPath::FollowChange(size_t index, std::vector<Rigidbody2D*>& reconsider) {
    // Game code scaled the object, moved it to another layer or gave it a parent: let the collider see
    // a new scale or layer, and the body choose its path again.
    Shot& shot = m_shots[index];
    shot.changed = false;
    Rigidbody2D& body = *m_owners[index];
    const Transform& transform = body.GetTransform();
    const int layer = body.GetObject().Layer();
    if (transform.Parent() != nullptr) {
        // It let go of its position: it leaves the path before Box2D's step.
        reconsider.push_back(&body);
        KeepTouches(shot);
        return false;
    }
    if (layer != shot.layer || transform.LossyScale().XY() != m_kinds[shot.kind].scale) {
        body.SyncColliders();
        reconsider.push_back(&body);
    }
    if (layer != shot.layer) {
        if (!IsShotLayer(layer)) {
            // It leaves the path before Box2D's step and moves there from now on.
            KeepTouches(shot);
            return false;
        }
        shot.layer = static_cast<int16_t>(layer);
    }
    return true;
}

bool ShotPath::TakeMove(size_t index, float step, Vec2& velocity) {
    Shot& shot = m_shots[index];
    shot.moveQueued = false;
    auto& target = m_owners[index]->m_moveTarget;
    if (!target) {
        return false;
    }
    velocity = (*target - shot.position) / step;
    target.reset();
    return true;
}

// Inlined into the walk: a call per shot costs as much as the move of one in open space.
[[gnu::always_inline]] inline void ShotPath::MoveShot(size_t index, float step,
                                                      std::vector<ContactBegin>& begins) {
    Shot& shot = m_shots[index];
    const Kind& kind = m_kinds[shot.kind];
    const uint16_t category = Bit(shot.layer);
    const uint16_t mask = m_layers.Mask(shot.layer);
    Vec2 velocity = m_velocities[index];
    const bool moving = shot.moveQueued && TakeMove(index, step, velocity);
    // Box2D's integration: damping, then at most b2_maxTranslation per step.
    if (kind.damping > 0.0f) {
        velocity *= 1.0f / (1.0f + step * kind.damping);
    }
    Vec2 translation = velocity * step;
    if (translation.SquaredLength() > b2_maxTranslationSquared) {
        velocity *= b2_maxTranslation / translation.Length();
        translation = velocity * step;
    }

    const Vec2 from = shot.position;
    const float reach = kind.radius + kTouchSlop;
    const Vec2 lo = Min(from, from + translation) - Vec2{reach, reach};
    const Vec2 hi = Max(from, from + translation) + Vec2{reach, reach};
    bool near = false;
    auto notice = [&](const ShotGrid::Entry& entry) {
        near = near || Filters(category, mask, entry.category, entry.mask);
    };
    if (m_statics.MayMeet(lo, hi, category, mask)) {
        m_statics.ForEachNear(lo, hi, notice);
    }
    if (!near && m_others.MayMeet(lo, hi, category, mask)) {
        m_others.ForEachNear(lo, hi, notice);
    }
    Vec2 to = from + translation;
    if (near) {
        to = MoveNear(index, from, velocity, step, begins);
    } else if (shot.touchCount > 0) {
        EndTouches(shot, {});
        shot.touchCount = 0;
    }
    if (moving) {
        velocity = {};
    }
    m_velocities[index] = velocity;
    shot.position = to;
}

void ShotPath::Step(float step, uint64_t stepCount, const std::vector<Collider*>& statics,
                    const std::vector<Rigidbody2D*>& others, std::vector<ContactBegin>& begins,
                    std::vector<Rigidbody2D*>& reconsider) {
    if (m_staticsDirty) {
        RebuildStatics(statics);
    }
    if (m_shots.empty()) {
        return;
    }
    FillOthers(others, step);
    m_nextTouches.clear();
    m_stepping = true;
    ++m_moves;
    // Steering first, over the arrays alone: a shot's flight reads nothing another shot's move writes,
    // and a walk of arithmetic only keeps many shots in flight at once.
    SteerAll(step, stepCount);
    for (size_t i = 0; i < m_shots.size(); ++i) {
        if (!m_shots[i].changed || FollowChange(i, reconsider)) {
            MoveShot(i, step, begins);
        }
    }
    m_stepping = false;
    std::swap(m_touches, m_nextTouches);
}

void ShotPath::SteerAll(float step, uint64_t stepCount) {
    for (size_t index = 0; index < m_steerings.size(); ++index) {
        Steering& steering = m_steerings[index];
        if (!steering.Due(stepCount)) {
            continue;
        }
        // As SetVelocity would, but the body is looked at only when the shot must turn or drop a move.
        const Vec2 steered = steering.Steer(stepCount, m_velocities[index], step);
        m_velocities[index] = steered;
        const Shot& shot = m_shots[index];
        if (shot.moveQueued) {
            m_owners[index]->m_moveTarget.reset();
        }
        if (shot.faces && !Rigidbody2D::StillFaces(steered, shot.facedVelocity)) {
            m_owners[index]->FaceVelocity(steered);
        }
    }
}

// What the steps of one shot's move near something share: its kind, its filter and its shape.
struct ShotPath::Probe {
    Probe(const Kind& shotKind, uint16_t shotCategory, uint16_t shotMask)
        : kind(shotKind), category(shotCategory), mask(shotMask) {
        proxy.Set(&kCentre, 1, kind.radius);
    }

    const Kind& kind;
    uint16_t category;
    uint16_t mask;
    b2DistanceProxy proxy;
    float reach = kind.radius + kTouchSlop;
};

Vec2 ShotPath::MoveNear(size_t index, Vec2 from, Vec2& velocity, float step,
                        std::vector<ContactBegin>& begins) {
    Shot& shot = m_shots[index];
    m_hits.clear();
    m_crossed.clear();
    const Probe probe(m_kinds[shot.kind], Bit(shot.layer), m_layers.Mask(shot.layer));
    const Vec2 at = Sweep(probe, shot, from, velocity, step);
    const uint32_t start = GatherTouches(probe, shot, at, velocity, step);
    Resolve(shot, start, begins);
    // A rebound turns a shot that faces its flight.
    if (shot.faces) {
        m_owners[index]->FaceVelocity(velocity);
    }
    return at;
}

void ShotPath::Gather(const Probe& probe, Vec2 a, Vec2 b) {
    m_near.clear();
    const Vec2 lo = Min(a, b) - Vec2{probe.reach, probe.reach};
    const Vec2 hi = Max(a, b) + Vec2{probe.reach, probe.reach};
    auto keep = [&](const ShotGrid::Entry& entry) {
        if (Filters(probe.category, probe.mask, entry.category, entry.mask)) {
            m_near.push_back(&entry);
        }
    };
    m_statics.ForEachNear(lo, hi, keep);
    m_others.ForEachNear(lo, hi, keep);
}

bool ShotPath::HitBefore(ColliderHandle other) const {
    return std::any_of(m_hits.begin(), m_hits.end(), [&](const Hit& hit) { return hit.begin.a == other; });
}

void ShotPath::AddHit(const Shot& shot, const ShotGrid::Entry& entry, Vec2 point, Vec2 normal,
                      Vec2 relativeVelocity, Vec2 velocity) {
    if (HitBefore(entry.handle)) {
        return;
    }
    Hit hit;
    hit.entry = &entry;
    hit.begin.a = entry.handle;
    hit.begin.b = shot.handle;
    hit.begin.pointCount = 1;
    hit.begin.points[0] = point;
    hit.begin.normal = normal;
    hit.begin.relativeVelocity = relativeVelocity;
    hit.begin.velocityA = entry.velocity;
    hit.begin.velocityB = velocity;
    m_hits.push_back(hit);
}

Vec2 ShotPath::Sweep(const Probe& probe, const Shot& shot, Vec2 from, Vec2& velocity, float step) {
    Vec2 at = from;
    float elapsed = 0.0f;
    const ShotGrid::Entry* resolved = nullptr;
    for (int pass = 0; pass < kMaxHitsPerStep && elapsed < step; ++pass) {
        const float left = step - elapsed;
        const Vec2 translation = velocity * left;
        Gather(probe, at, at + translation);
        float fraction = 1.0f;
        const ShotGrid::Entry* first =
            FirstSolid(probe, shot, pass == 0, at, velocity, elapsed, left, resolved, fraction);
        CrossTriggers(probe, at, translation, elapsed, left, fraction);
        if (first == nullptr) {
            at = at + translation;
            break;
        }
        at = at + translation * fraction;
        elapsed += left * fraction;
        const Gap gap = Measure(*first, PoseAt(*first, elapsed), probe.proxy, at, translation);
        const Vec2 relative = velocity - first->velocity;
        AddHit(shot, *first, gap.point, gap.normal, relative, velocity);
        velocity = Rebound(probe.kind, *first, gap.normal, velocity);
        resolved = first;
    }
    return at;
}

const ShotGrid::Entry* ShotPath::FirstSolid(const Probe& probe, const Shot& shot, bool startOfStep, Vec2 at,
                                            Vec2 velocity, float elapsed, float left,
                                            const ShotGrid::Entry* resolved, float& firstFraction) {
    const Vec2 translation = velocity * left;
    const ShotGrid::Entry* first = nullptr;
    for (const ShotGrid::Entry* entry : m_near) {
        if (entry->sensor || probe.kind.trigger || entry == resolved) {
            continue;
        }
        const b2Transform pose = PoseAt(*entry, elapsed);
        const Vec2 relative = translation - entry->velocity * left;
        const Gap gap = Measure(*entry, pose, probe.proxy, at, relative);
        float fraction = 1.0f;
        if (gap.distance < 0.0f) {
            // Already touching. A touch that came about at the end of the last step without a hit on
            // the way begins now, as Box2D finds such touches at the start of a step.
            if (startOfStep && !Touches(shot, entry->handle)) {
                AddHit(shot, *entry, gap.point, gap.normal, velocity - entry->velocity, velocity);
            }
            // Only a move into the surface is stopped.
            if (Vec2::Dot(relative, gap.normal) < -kInwardTolerance * relative.Length()) {
                fraction = 0.0f;
            } else {
                continue;
            }
        } else if (!Cast(*entry, elapsed, left, probe.proxy, at, translation, fraction)) {
            continue;
        }
        if (first == nullptr || fraction < firstFraction) {
            first = entry;
            firstFraction = fraction;
        }
    }
    return first;
}

void ShotPath::CrossTriggers(const Probe& probe, Vec2 at, Vec2 translation, float elapsed, float left,
                             float fraction) {
    for (const ShotGrid::Entry* entry : m_near) {
        if (!(entry->sensor || probe.kind.trigger) ||
            std::find(m_crossed.begin(), m_crossed.end(), entry) != m_crossed.end()) {
            continue;
        }
        const b2Transform pose = PoseAt(*entry, elapsed);
        const float until = left * fraction;
        float crossedAt = 0.0f;
        if (Measure(*entry, pose, probe.proxy, at, translation).distance < 0.0f ||
            Cast(*entry, elapsed, until, probe.proxy, at, translation * fraction, crossedAt)) {
            m_crossed.push_back(entry);
        }
    }
}

Vec2 ShotPath::Rebound(const Kind& kind, const ShotGrid::Entry& other, Vec2 normal, Vec2 velocity) {
    const Vec2 relative = velocity - other.velocity;
    const float normalSpeed = Vec2::Dot(relative, normal);
    if (!(normalSpeed < 0.0f)) {
        return velocity;
    }
    const b2Fixture& fixture = *other.fixture;
    const float threshold = std::min(kind.restitutionThreshold, fixture.GetRestitutionThreshold());
    const float restitution =
        -normalSpeed > threshold ? std::max(kind.restitution, fixture.GetRestitution()) : 0.0f;
    const float friction = std::sqrt(kind.friction * fixture.GetFriction());
    Vec2 tangent = relative - normal * normalSpeed;
    const float tangentSpeed = tangent.Length();
    if (tangentSpeed > 0.0f) {
        const float cut = std::min(tangentSpeed, friction * (1.0f + restitution) * -normalSpeed);
        tangent *= 1.0f - cut / tangentSpeed;
    }
    return other.velocity + tangent - normal * (restitution * normalSpeed);
}

bool ShotPath::TouchingNow(uint32_t start, ColliderHandle other) const {
    return std::any_of(m_nextTouches.begin() + start, m_nextTouches.end(),
                       [&](const Touch& touch) { return touch.other == other; });
}

uint32_t ShotPath::GatherTouches(const Probe& probe, const Shot& shot, Vec2 at, Vec2 velocity, float step) {
    const auto start = static_cast<uint32_t>(m_nextTouches.size());
    Gather(probe, at, at);
    for (const ShotGrid::Entry* entry : m_near) {
        if (TouchingNow(start, entry->handle)) {
            continue;
        }
        const bool trigger = entry->sensor || probe.kind.trigger;
        const Gap gap = Measure(*entry, PoseAt(*entry, step), probe.proxy, at, velocity);
        // A solid touch goes on within the slop; one that was not met on the way begins at the start of
        // the next step.
        const bool going = !trigger && (HitBefore(entry->handle) || Touches(shot, entry->handle));
        if (gap.distance >= (going ? kTouchSlop : 0.0f) || (!trigger && !going)) {
            continue;
        }
        m_nextTouches.push_back({entry->handle, trigger});
    }
    return start;
}

void ShotPath::Resolve(Shot& shot, uint32_t start, std::vector<ContactBegin>& begins) {
    // Begins: solid touches first, in the order they were met, then trigger overlaps, then triggers
    // crossed on the way; each only when it was not going on already.
    for (const Hit& hit : m_hits) {
        if (!Touches(shot, hit.begin.a)) {
            begins.push_back(hit.begin);
        }
    }
    auto beginTrigger = [&](ColliderHandle other, bool swept) {
        ContactBegin begin;
        begin.a = other;
        begin.b = shot.handle;
        begin.trigger = true;
        begin.swept = swept;
        begins.push_back(begin);
    };
    const std::span<const Touch> touches(m_nextTouches.data() + start, m_nextTouches.size() - start);
    for (const Touch& touch : touches) {
        if (touch.trigger && !Touches(shot, touch.other)) {
            beginTrigger(touch.other, false);
        }
    }
    for (size_t i = 0; i < m_crossed.size(); ++i) {
        const ColliderHandle other = m_crossed[i]->handle;
        const bool seen =
            std::any_of(m_crossed.begin(), m_crossed.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const ShotGrid::Entry* earlier) { return earlier->handle == other; });
        if (!seen && !TouchingNow(start, other) && !Touches(shot, other)) {
            beginTrigger(other, true);
        }
    }
    EndTouches(shot, touches);
    shot.touchStart = start;
    shot.touchCount = static_cast<uint16_t>(touches.size());
}

} // namespace engine
