#pragma once

#include "engine/core/Vec.h"

#include <array>
#include <cstdint>

namespace engine {

class Collider;
class Rigidbody2D;
class SceneObject;

// One point where two solid colliders touch, with the surface normal pointing away from the other
// collider toward the receiving one.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};

// What a collision-begin handler learns, seen from the receiving side: the other collider and its
// body, the speed of the other side relative to this one, and the contact points copied out of Box2D
// when the touch began.
struct Collision {
    static constexpr int kMaxContacts = 2;

    Collider* collider = nullptr;      // the other side
    Collider* otherCollider = nullptr; // the receiving side
    Rigidbody2D* rigidbody = nullptr;  // the other side's body, none for a static collider
    Vec2 relativeVelocity;
    // The receiving side's velocity when the touch began, before the step resolved the contact (a
    // shot that rebounds still reports the way it came in); zero for a static collider.
    Vec2 preSolveVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, kMaxContacts> contacts{};

    // The other side's object.
    SceneObject& GetObject() const;
    // A contact point, index below contactCount (a solid touch always has at least one).
    ContactPoint2D GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

} // namespace engine
