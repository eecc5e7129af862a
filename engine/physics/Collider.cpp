/*
 * Ties a collider's life as a component to Box2D. Creation registers a handle and looks for a
 * body, enabling builds fixtures on that body or on a static one the collider owns, and disabling
 * and destruction undo this. CreateFixtures records the layer, scale and pose it built from, and
 * Sync compares the object with that record to choose between doing nothing, a new filter, a
 * rebuild or a move. m_inWorld says whether the shape counts as built, even when m_fixtures is
 * empty. Changes to a static collider are reported to the PhysicsWorld.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Absorbs the rounding in PoseOnBody, so a child that merely rides along with its body is not
// rebuilt. It applies to offsets in world units and to angles in degrees alike.
constexpr float kPoseTolerance = 1e-5f;

// Positive degrees turn counterclockwise: {1, 0} by 90 gives {0, 1}, up to rounding.
Vec2 Rotate(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The walk starts at the object itself, so its own body wins over a parent's; null means the
// collider needs a static body.
Rigidbody2D* FindBody(SceneObject& object) {
    for (Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (auto* body = t->GetObject().GetComponent<Rigidbody2D>()) {
            return body;
        }
    }
    return nullptr;
}
} // namespace

SceneObject& Collision::GetObject() const {
    return collider->GetObject();
}

void Collider::OnCreate() {
    // The handle comes first: fixtures carry it in their user data, and OnEnable does nothing
    // while it is none.
    m_handle = Physics().Register(*this);
    m_rigidbody = FindBody(GetObject());
    if (m_rigidbody != nullptr) {
        m_rigidbody->Attach(*this);
    }
}

void Collider::OnEnable() {
    if (m_handle.IsNone()) {
        return;
    }
    if (m_rigidbody == nullptr) {
        if (m_staticBody == nullptr) {
            const Transform& t = GetTransform();
            m_staticBody = Physics().CreateBody(true, t.Position().XY(), t.Rotation());
        } else {
            // The static body outlives a disable, and Sync skips a collider that is not in the
            // world, so a move made meanwhile is caught up here. Box2D takes radians, the
            // transform gives degrees.
            const Transform& t = GetTransform();
            const Vec2 position = t.Position().XY();
            m_staticBody->SetTransform(b2Vec2(position.x, position.y), t.Rotation() * kDegToRad);
        }
        m_staticBody->SetEnabled(true);
        Physics().AddStatic(*this);
    }
    // Still true when OnDisable left the fixtures on the body; building again would double them.
    if (!m_inWorld) {
        CreateFixtures();
    }
    // Checked again before the next step: the object may have been moved or scaled while inactive.
    m_checkedVersion = ~0ull;
}

void Collider::OnDisable() {
    if (m_handle.IsNone()) {
        return;
    }
    // When the whole body leaves with its object the fixtures stay on the disabled body, ready for
    // the next activation (pooled shots come and go thousands of times); otherwise they go.
    if (BodyObject().IsActiveInHierarchy() || !IsEnabled()) {
        DestroyFixtures();
    }
    if (m_staticBody != nullptr) {
        m_staticBody->SetEnabled(false);
        Physics().RemoveStatic(*this);
    }
}

void Collider::OnDestroy() {
    if (m_handle.IsNone()) {
        return;
    }
    if (m_rigidbody != nullptr) {
        DestroyFixtures();
        m_rigidbody->Detach(*this);
        m_rigidbody = nullptr;
    }
    if (m_staticBody != nullptr) {
        // Destroying a Box2D body destroys its fixtures as well, so the pointers are only
        // forgotten here.
        m_fixtures.clear();
        m_inWorld = false;
        Physics().DestroyBody(m_staticBody);
        m_staticBody = nullptr;
    }
    Physics().Release(m_handle);
    m_handle = {};
}

PhysicsWorld& Collider::Physics() const {
    return PhysicsWorld::Of(GetWorld());
}

SceneObject& Collider::BodyObject() const {
    return m_rigidbody != nullptr ? m_rigidbody->GetObject() : GetObject();
}

void Collider::SetTrigger(bool trigger) {
    m_isTrigger = trigger;
    // Existing fixtures switch in place; ones built later read m_isTrigger in CreateFixtures.
    for (b2Fixture* fixture : m_fixtures) {
        fixture->SetSensor(trigger);
    }
    if (m_rigidbody != nullptr) {
        m_rigidbody->ChoosePath();
    } else if (m_staticBody != nullptr && m_inWorld) {
        Physics().StaticChanged(*this);
    }
}

void Collider::Refresh() {
    if (m_inWorld) {
        DestroyFixtures();
        CreateFixtures();
    }
}

b2Body* Collider::Body() const {
    return m_rigidbody != nullptr ? m_rigidbody->m_body : m_staticBody;
}

Collider::BodyPose Collider::PoseOnBody() const {
    if (m_rigidbody == nullptr || &m_rigidbody->GetObject() == &GetObject()) {
        return {};
    }
    const Transform& body = m_rigidbody->GetTransform();
    const Transform& own = GetTransform();
    // The world difference is turned back by the body's angle. With the body at (2, 0) turned 90
    // degrees and the child at (2, 3), the difference (0, 3) becomes the offset (3, 0).
    return {Rotate(own.Position().XY() - body.Position().XY(), -body.Rotation()),
            own.Rotation() - body.Rotation()};
}

void Collider::CreateFixtures() {
    // A shot on the shot path has no Box2D body: its shape is read from this component.
    const bool onShotPath = m_rigidbody != nullptr && m_rigidbody->m_shotIndex >= 0;
    b2Body* body = m_rigidbody != nullptr && !onShotPath ? m_rigidbody->EnsureBody() : Body();
    if (body == nullptr && !onShotPath) {
        return;
    }
    const Transform& own = GetTransform();
    const Vec2 scale = own.LossyScale().XY();
    const BodyPose pose = PoseOnBody();
    const Vec2 offset = m_offset;
    // Offset and scale apply before the turn. Point (0.5, 0.5) with offset (1, 0) and scale 2
    // becomes (3, 1); a pose rotation of 90 degrees makes it (-1, 3), and then the pose's offset
    // is added.
    const PointMap toBody = [&](Vec2 local) {
        return pose.offset +
               Rotate({(local.x + offset.x) * scale.x, (local.y + offset.y) * scale.y}, pose.rotation);
    };

    const int layer = GetObject().Layer();
    b2FixtureDef def;
    def.density = m_density;
    def.friction = m_material.m_friction;
    def.restitution = m_material.m_bounciness;
    def.isSensor = m_isTrigger;
    // One bit per layer: layer 3 gives 8. Two fixtures meet only if each one's mask holds the
    // other's bit.
    def.filter.categoryBits = static_cast<uint16>(1u << layer);
    def.filter.maskBits = Physics().Layers().Mask(layer);
    // The whole handle, generation included: a narrower field would make every contact and query
    // miss its collider.
    static_assert(sizeof(def.userData.pointer) >= sizeof(m_handle.Encode()),
                  "Box2D's fixture user data must hold a whole collider handle");
    def.userData.pointer = static_cast<decltype(def.userData.pointer)>(m_handle.Encode());
    if (!onShotPath) {
        BuildShapes(toBody, scale, [&](const b2Shape& shape) {
            // CreateFixture copies the shape, so BuildShapes may pass a local one, and may call
            // this several times or not at all.
            def.shape = &shape;
            m_fixtures.push_back(body->CreateFixture(&def));
        });
    }
    m_inWorld = true;
    m_shapeOnShotPath = onShotPath;
    if (m_rigidbody != nullptr) {
        m_rigidbody->RefreshShapeKinds();
    }
    // The record Sync compares against; it must match what the fixtures were just built from.
    m_builtLayer = layer;
    m_builtScale = scale;
    m_builtPose = pose;
    m_checkedVersion = own.Version();
    if (m_staticBody != nullptr) {
        Physics().StaticChanged(*this);
    }
}

void Collider::DestroyFixtures() {
    if (!m_inWorld) {
        return;
    }
    // There may be no body to clean, as for a shape on the shot path, but the state below is reset
    // all the same.
    if (b2Body* body = Body()) {
        for (b2Fixture* fixture : m_fixtures) {
            body->DestroyFixture(fixture);
        }
    }
    m_fixtures.clear();
    m_inWorld = false;
    m_shapeOnShotPath = false;
    if (m_rigidbody != nullptr) {
        m_rigidbody->RefreshShapeKinds();
    }
    if (m_staticBody != nullptr) {
        Physics().StaticChanged(*this);
    }
}

void Collider::Sync() {
    if (!m_inWorld) {
        return;
    }
    // Compared ahead of the version check, which covers only the transform. A new layer needs just
    // a new filter, so the fixtures stay.
    const int layer = GetObject().Layer();
    if (layer != m_builtLayer) {
        b2Filter filter;
        filter.categoryBits = static_cast<uint16>(1u << layer);
        filter.maskBits = Physics().Layers().Mask(layer);
        for (b2Fixture* fixture : m_fixtures) {
            fixture->SetFilterData(filter);
        }
        m_builtLayer = layer;
        if (m_staticBody != nullptr) {
            Physics().StaticChanged(*this);
        }
    }
    const Transform& own = GetTransform();
    const unsigned long long version = own.Version();
    if (version == m_checkedVersion) {
        return;
    }
    m_checkedVersion = version;
    const BodyPose pose = PoseOnBody();
    const bool poseChanged = std::abs(pose.offset.x - m_builtPose.offset.x) > kPoseTolerance ||
                             std::abs(pose.offset.y - m_builtPose.offset.y) > kPoseTolerance ||
                             std::abs(pose.rotation - m_builtPose.rotation) > kPoseTolerance;
    // Scale and pose are baked into the shape's points, so a change in either means a rebuild. A
    // static collider's pose is always zero, which leaves scale as its only cause.
    if (own.LossyScale().XY() != m_builtScale || poseChanged) {
        Refresh();
    }
    if (m_staticBody != nullptr) {
        const Vec2 position = own.Position().XY();
        const b2Vec2 current = m_staticBody->GetPosition();
        const float angle = own.Rotation() * kDegToRad;
        // The version may have changed through scale or depth alone; an exact comparison avoids
        // reporting a static change when the body stays put.
        if (current.x != position.x || current.y != position.y || m_staticBody->GetAngle() != angle) {
            m_staticBody->SetTransform(b2Vec2(position.x, position.y), angle);
            Physics().StaticChanged(*this);
        }
    }
}

} // namespace engine
