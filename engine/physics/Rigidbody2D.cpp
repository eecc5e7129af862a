#include "engine/physics/Rigidbody2D.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShotPath.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
} // namespace

void Rigidbody2D::DeclareFields(ComponentFields<Rigidbody2D>& fields) {
    fields.Field("m_kinematic", &Rigidbody2D::m_kinematic)
        .Field("m_gravityScale", &Rigidbody2D::m_gravityScale)
        .Field("m_linearDamping", &Rigidbody2D::m_linearDamping)
        .Field("m_angularDamping", &Rigidbody2D::m_angularDamping)
        .Field("m_fixedRotation", &Rigidbody2D::m_fixedRotation)
        .Field("m_continuous", &Rigidbody2D::m_continuous);
}

b2Body* Rigidbody2D::EnsureBody() {
    if (m_body != nullptr) {
        return m_body;
    }
    if (m_physics == nullptr) {
        m_physics = &PhysicsWorld::Of(GetWorld());
    }
    const Transform& t = GetTransform();
    m_body = m_physics->CreateBody(false, t.Position().XY(), t.Rotation());
    m_body->SetType(m_kinematic ? b2_kinematicBody : b2_dynamicBody);
    m_body->SetGravityScale(m_gravityScale);
    m_body->SetLinearDamping(m_linearDamping);
    m_body->SetAngularDamping(m_angularDamping);
    m_body->SetFixedRotation(m_fixedRotation);
    m_body->SetBullet(m_continuous);
    return m_body;
}

void Rigidbody2D::OnCreate() {
    // The Box2D body is made when the body first needs one: a shot on the shot path never does.
    m_physics = &PhysicsWorld::Of(GetWorld());
}

void Rigidbody2D::OnEnable() {
    m_inWorld = true;
    if (m_physics->Shots().Accepts(*this)) {
        EnterShotPath();
    } else {
        EnterBox2D(Velocity());
    }
    RememberSyncedPose();
}

void Rigidbody2D::OnDisable() {
    m_inWorld = false;
    m_moveTarget.reset();
    m_moving = false;
    m_facesVelocity = false;
    ClearFlight();
    if (m_shotIndex >= 0) {
        m_physics->Shots().Remove(*this);
        return;
    }
    if (m_body == nullptr) {
        return;
    }
    // A body that comes back (a pooled object handed out again) starts at rest.
    m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    m_body->SetAngularVelocity(0.0f);
    m_body->SetEnabled(false);
    m_physics->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    m_inWorld = false;
    if (m_physics == nullptr) {
        return;
    }
    m_physics->Shots().Remove(*this);
    // Destroying the body takes every fixture with it.
    ForEachCollider([](Collider& collider) {
        collider.m_fixtures.clear();
        collider.m_inWorld = false;
        collider.m_shapeOnShotPath = false;
        collider.m_rigidbody = nullptr;
        collider.m_nextOnBody = nullptr;
    });
    m_firstCollider = nullptr;
    if (m_body != nullptr) {
        m_physics->RemoveBody(*this);
        m_physics->DestroyBody(m_body);
        m_body = nullptr;
    }
}

void Rigidbody2D::Attach(Collider& collider) {
    Collider** link = &m_firstCollider;
    while (*link != nullptr) {
        link = &(*link)->m_nextOnBody;
    }
    *link = &collider;
    collider.m_nextOnBody = nullptr;
    RefreshShapeKinds();
}

void Rigidbody2D::Detach(Collider& collider) {
    for (Collider** link = &m_firstCollider; *link != nullptr; link = &(*link)->m_nextOnBody) {
        if (*link == &collider) {
            *link = collider.m_nextOnBody;
            collider.m_nextOnBody = nullptr;
            break;
        }
    }
    RefreshShapeKinds();
}

Vec2 Rigidbody2D::Position() const {
    // The shot path holds the transform's position.
    if (m_body == nullptr || m_shotIndex >= 0 || GetTransform().Version() != m_syncedVersion) {
        return GetTransform().Position().XY();
    }
    const b2Vec2 p = m_body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 position) {
    // On the shot path, the transform sets the position the path holds.
    GetTransform().SetPosition(position);
    if (m_shotIndex < 0 && m_body != nullptr) {
        m_body->SetTransform(b2Vec2(position.x, position.y), m_body->GetAngle());
    }
    RememberSyncedPose();
}

float Rigidbody2D::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    GetTransform().SetRotation(degrees);
    // Faced again at the next velocity.
    FacedVelocity() = {};
    if (m_shotIndex < 0 && m_body != nullptr) {
        m_body->SetTransform(m_body->GetPosition(), degrees * kDegToRad);
        RememberSyncedPose();
    }
}

Vec2 Rigidbody2D::Box2DVelocity() const {
    if (m_body == nullptr) {
        return {};
    }
    const b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetBox2DVelocity(Vec2 velocity) {
    EnsureBody()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void Rigidbody2D::SetFacesVelocity(bool faces) {
    m_facesVelocity = faces;
    if (m_shotIndex >= 0) {
        m_physics->Shots().SetFacesVelocity(m_shotIndex, faces);
    }
    FacedVelocity() = {};
    if (faces) {
        FaceVelocity(Velocity());
    }
}

Vec2& Rigidbody2D::FacedVelocity() {
    return m_shotIndex >= 0 ? m_physics->Shots().FacedVelocity(m_shotIndex) : m_facedVelocity;
}

void Rigidbody2D::FaceVelocity(Vec2 velocity) {
    Vec2& faced = FacedVelocity();
    if (StillFaces(velocity, faced)) {
        return;
    }
    faced = velocity;
    const float angle = std::atan2(velocity.y, velocity.x) * kRadToDeg;
    Transform& t = GetTransform();
    if (t.Rotation() != angle) {
        t.SetRotation(angle);
    }
}

Steering& Rigidbody2D::FlightSteering() {
    return m_shotIndex >= 0 ? m_physics->Shots().SteeringOf(m_shotIndex) : m_steering;
}

const Steering& Rigidbody2D::FlightSteering() const {
    return m_shotIndex >= 0 ? m_physics->Shots().SteeringOf(m_shotIndex) : m_steering;
}

void Rigidbody2D::SetFlight(const Flight& flight) {
    Steering& steering = FlightSteering();
    if (!steering.active) {
        steering.active = true;
        steering.nextStep = GetWorld().GetTime().FixedStepCount() + 1;
    }
    steering.flight = flight;
}

void Rigidbody2D::ClearFlight() {
    FlightSteering().active = false;
}

const Flight* Rigidbody2D::GetFlight() const {
    const Steering& steering = FlightSteering();
    return steering.active ? &steering.flight : nullptr;
}

void Rigidbody2D::MovePosition(Vec2 target) {
    m_moveTarget = target;
    if (m_shotIndex >= 0) {
        m_physics->Shots().QueueMove(*this);
    }
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    m_kinematic = kinematic;
    if (m_body != nullptr) {
        const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
        if (m_body->GetType() != type) {
            m_body->SetType(type);
        }
    }
    ChoosePath();
}

void Rigidbody2D::RememberSyncedPose() {
    m_syncedVersion = GetTransform().Version();
}

void Rigidbody2D::RefreshShapeKinds() {
    m_onlyCircles = true;
    m_allCollidersOwn = true;
    ForEachCollider([&](const Collider& collider) {
        m_allCollidersOwn = m_allCollidersOwn && &collider.GetObject() == &GetObject();
    });
    const b2Fixture* first = m_body != nullptr ? m_body->GetFixtureList() : nullptr;
    for (const b2Fixture* fixture = first; fixture != nullptr; fixture = fixture->GetNext()) {
        m_onlyCircles = m_onlyCircles && fixture->GetType() == b2Shape::e_circle;
    }
    ChoosePath();
}

void Rigidbody2D::SyncColliders() {
    ForEachCollider([](Collider& collider) { collider.Sync(); });
}

void Rigidbody2D::ChoosePath() {
    if (!m_inWorld || m_choosingPath) {
        return;
    }
    if (m_physics->Walking()) {
        m_physics->Reconsider(*this);
        return;
    }
    m_choosingPath = true;
    ShotPath& shots = m_physics->Shots();
    const bool accepted = shots.Accepts(*this);
    if (accepted && m_shotIndex < 0) {
        EnterShotPath();
    } else if (!accepted && m_shotIndex >= 0) {
        const Vec2 velocity = shots.Velocity(m_shotIndex);
        shots.Remove(*this);
        EnterBox2D(velocity);
    } else if (accepted) {
        shots.Refresh(*this);
    }
    m_choosingPath = false;
}

void Rigidbody2D::EnterShotPath() {
    const Vec2 position = Position();
    const Vec2 velocity = Velocity();
    if (m_body != nullptr) {
        // Leaving Box2D ends the body's contacts there; the shapes live on in the shot path.
        ForEachCollider([](Collider& collider) {
            collider.m_fixtures.clear();
            collider.m_shapeOnShotPath = collider.m_inWorld;
        });
        m_physics->RemoveBody(*this);
        m_physics->DestroyBody(m_body);
        m_body = nullptr;
    }
    ShotPath& shots = m_physics->Shots();
    shots.Add(*this, position, velocity);
    if (m_moveTarget) {
        shots.QueueMove(*this);
    }
}

void Rigidbody2D::EnterBox2D(Vec2 velocity) {
    b2Body* body = EnsureBody();
    const Transform& t = GetTransform();
    const Vec2 position = t.Position().XY();
    body->SetTransform(b2Vec2(position.x, position.y), t.Rotation() * kDegToRad);
    body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    body->SetEnabled(true);
    m_physics->AddBody(*this);
    // Shapes that lived on the shot path get their fixtures now.
    ForEachCollider([](Collider& collider) {
        if (collider.m_shapeOnShotPath) {
            collider.m_shapeOnShotPath = false;
            collider.m_inWorld = false;
            collider.CreateFixtures();
        }
    });
    // Box2D may step it before its own push of this step.
    m_angleBeforeStep = body->GetAngle();
    m_stepStart = position;
    RememberSyncedPose();
}

void Rigidbody2D::PushPose(float step, uint64_t stepCount) {
    if (m_steering.Due(stepCount)) {
        SetVelocity(m_steering.Steer(stepCount, Box2DVelocity(), step));
    }
    const Transform& t = GetTransform();
    const bool changed = t.Version() != m_syncedVersion;
    if (changed) {
        const Vec2 position = t.Position().XY();
        const b2Vec2 current = m_body->GetPosition();
        // A teleport costs Box2D a broad-phase update and a contact search. Turning a body made only
        // of circles changes nothing it can touch (shots turned to face their flight), so that alone
        // is not pushed.
        const bool moved = current.x != position.x || current.y != position.y;
        if (moved || !m_onlyCircles) {
            m_body->SetTransform(b2Vec2(position.x, position.y), t.Rotation() * kDegToRad);
        }
    }
    m_angleBeforeStep = m_body->GetAngle();
    if (m_moveTarget) {
        const b2Vec2 from = m_body->GetPosition();
        m_body->SetLinearVelocity(
            b2Vec2((m_moveTarget->x - from.x) / step, (m_moveTarget->y - from.y) / step));
        m_moveTarget.reset();
        m_moving = true;
    }
    if (m_continuous) {
        const b2Vec2 start = m_body->GetPosition();
        m_stepStart = {start.x, start.y};
    }
    // The colliders only need a look when game code touched the object (its scale or layer may have
    // changed with it) or when some sit on other objects, whose transforms this one does not track. A
    // body on a shot layer may take the shot path after such a touch (a new layer, back at the root).
    const int layer = GetObject().Layer();
    if (changed || layer != m_syncedLayer || !m_allCollidersOwn) {
        SyncColliders();
        if ((changed || layer != m_syncedLayer) && m_physics->Shots().IsShotLayer(layer)) {
            m_physics->Reconsider(*this);
        }
        m_syncedLayer = layer;
    }
}

void Rigidbody2D::PullPose() {
    if (m_moving) {
        m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_moving = false;
    }
    Transform& t = GetTransform();
    const b2Vec2 p = m_body->GetPosition();
    t.SetPosition(Vec3{p.x, p.y, t.Position().z});
    // The rotation is written back only when Box2D turned the body, so that a rotation game code gave
    // a circle body's object is kept; a body that faces its velocity turns with that instead.
    if (m_facesVelocity) {
        if (m_body->GetAngle() != m_angleBeforeStep) {
            FacedVelocity() = {};
        }
        FaceVelocity(Box2DVelocity());
    } else if (m_body->GetAngle() != m_angleBeforeStep) {
        t.SetRotation(m_body->GetAngle() * kRadToDeg);
    }
    RememberSyncedPose();
}

} // namespace engine
