#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Flight.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShotPath.h"

#include <optional>
#include <vector>

class b2Body;

namespace engine {

// A moving body in the physics world: dynamic (pushed by contacts and its velocity) or kinematic
// (moved only by its velocity, never pushed). As in Box2D, a kinematic body touches, and triggers on,
// dynamic bodies only: a trigger that must notice kinematic or static things needs a dynamic body. World
// units are metres: Box2D moves a body at most 2 units per physics step, so at the default step of 0.02 s
// speeds above 100 units per second are cut.
//
// The object's transform and the body are kept in step: a transform moved by game code is pushed to
// the body before the physics step, and the body's pose is written back to the transform after it.
// Deactivating the object takes the body out of the world and stops it; reactivating puts it back
// where the transform is then.
//
// A dynamic body that only flies (one small circle on a shot layer, see ShotPath) is moved by the
// physics world's shot path instead of by Box2D; it behaves the same through this interface.
class Rigidbody2D : public Component {
public:
    bool m_kinematic = false;
    // Top-down game: nothing falls by default.
    float m_gravityScale = 0.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.0f;
    bool m_fixedRotation = false;
    // Continuous collision against moving bodies too (Box2D's bullet flag), and a swept ray for its
    // triggers, so fast shots cannot pass through what they should touch.
    bool m_continuous = false;

    static void DeclareFields(ComponentFields<Rigidbody2D>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Where the body is: the transform's place when game code moved it since the last physics step.
    Vec2 Position() const;
    // Teleports the body and its object; nothing is swept on the way.
    void SetPosition(Vec2 position);
    // The object's rotation (a body of circles may show a rotation of its own that Box2D ignores).
    float Rotation() const;
    void SetRotation(float degrees);
    inline Vec2 Velocity() const;
    // The last call of a step wins: a velocity set after a MovePosition of the same step drops that
    // move, and a MovePosition after a velocity moves the body to its target instead.
    inline void SetVelocity(Vec2 velocity);
    // Moves the body to target through the next physics step, so that contacts on the way count; the
    // body is left without velocity afterwards.
    void MovePosition(Vec2 target);
    bool IsKinematic() const { return m_kinematic; }
    void SetKinematic(bool kinematic);
    // From now until the body leaves the world, the object's rotation follows the direction of the
    // velocity (shots that face their flight): it is set whenever the direction changes, by game code
    // or by a contact, instead of being worked out again every frame.
    void SetFacesVelocity(bool faces);
    // The body steers by flight each physics step before it moves (turned and rescaled as
    // Flight::Steer says, then set as by SetVelocity), from the next step on when it had no flight;
    // a new flight for a body that has one only replaces the values. Ends when the body leaves the
    // world or ClearFlight is called.
    void SetFlight(const Flight& flight);
    void ClearFlight();
    // The flight in force, its speed as advanced so far; null without one.
    const Flight* GetFlight() const;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ShotPath;

    b2Body* EnsureBody();
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    // fn(collider) for each attached collider; fn may detach the one it is given.
    template <class Fn> void ForEachCollider(Fn&& fn) const {
        for (Collider* collider = m_firstCollider; collider != nullptr;) {
            Collider* next = collider->m_nextOnBody;
            fn(*collider);
            collider = next;
        }
    }
    // Steers by the flight, pushes a transform moved by game code to Box2D and prepares a pending
    // move; stepCount is the world's physics step count.
    void PushPose(float step, uint64_t stepCount);
    // The flight's place: the shot path's arrays while the body is on it.
    Steering& FlightSteering();
    const Steering& FlightSteering() const;
    // Writes the pose Box2D computed back to the transform.
    void PullPose();
    // Turns the object to the velocity's direction when that changed since it was last faced.
    void FaceVelocity(Vec2 velocity);
    // Whether an object faced along faced still faces velocity (a zero velocity turns nothing): every
    // shot asks each physics step, so this is inline.
    static bool StillFaces(Vec2 velocity, Vec2 faced) {
        // Two velocities whose directions differ by less than this (the sine of the angle) face the
        // same way: rescaling a velocity to a new speed moves its direction by rounding alone.
        constexpr float kSameDirection = 1e-6f;
        if (velocity.SquaredLength() == 0.0f) {
            return true;
        }
        const float cross = velocity.x * faced.y - velocity.y * faced.x;
        return Vec2::Dot(velocity, faced) > 0.0f && cross * cross <= kSameDirection * kSameDirection *
                                                                         velocity.SquaredLength() *
                                                                         faced.SquaredLength();
    }
    // The velocity the rotation was last set from: in the shot path's arrays while the body is on it.
    Vec2& FacedVelocity();
    Vec2 Box2DVelocity() const;
    void SetBox2DVelocity(Vec2 velocity);
    void RememberSyncedPose();
    // Called when colliders or their fixtures come and go.
    void RefreshShapeKinds();
    // Follows changed layers, scales and places of the colliders.
    void SyncColliders();
    // Joins or leaves the shot path as the body's settings now say (later, while the physics world
    // walks its bodies or shots).
    void ChoosePath();
    void EnterShotPath();
    // Puts the body (made now if need be) and its colliders' fixtures into Box2D.
    void EnterBox2D(Vec2 velocity);

    // Ordered so that the flags fill the gaps: every pooled shot has a body.
    bool m_allCollidersOwn = true;
    bool m_facesVelocity = false;
    PhysicsWorld* m_physics = nullptr;
    b2Body* m_body = nullptr;
    // The colliders that move with the body, in the order they were attached, listed through the
    // colliders themselves: nearly every body has one.
    Collider* m_firstCollider = nullptr;
    int32_t m_listIndex = -1;
    // Place on the shot path, or -1 while Box2D moves the body.
    int32_t m_shotIndex = -1;
    unsigned long long m_syncedVersion = ~0ull;
    std::optional<Vec2> m_moveTarget;
    // Between the activation and the deactivation step.
    bool m_inWorld = false;
    bool m_choosingPath = false;
    bool m_moving = false;
    bool m_onlyCircles = true;
    Vec2 m_stepStart;
    float m_angleBeforeStep = 0.0f;
    int m_syncedLayer = -1;
    // The velocity the rotation was last set from (zero: none yet), while Box2D moves the body.
    Vec2 m_facedVelocity;
    // The flight while Box2D moves the body.
    Steering m_steering;
};

// Every shot reads and sets its velocity each physics step: straight from the shot path's arrays.
inline Vec2 Rigidbody2D::Velocity() const {
    return m_shotIndex >= 0 ? m_physics->Shots().Velocity(m_shotIndex) : Box2DVelocity();
}

inline void Rigidbody2D::SetVelocity(Vec2 velocity) {
    m_moveTarget.reset();
    if (m_facesVelocity) {
        FaceVelocity(velocity);
    }
    if (m_shotIndex >= 0) {
        m_physics->Shots().SetVelocity(m_shotIndex, velocity);
    } else {
        SetBox2DVelocity(velocity);
    }
}

} // namespace engine
