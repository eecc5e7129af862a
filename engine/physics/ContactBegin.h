#pragma once

#include "engine/core/Vec.h"
#include "engine/physics/ColliderHandle.h"

namespace engine {

// A touch that began during a physics step, copied out of the physics layer: both colliders
// (A first), and for solid touches the contact points and the normal from A to B.
struct ContactBegin {
    ColliderHandle a;
    ColliderHandle b;
    bool trigger = false;
    // Found by a sweep: B passed through A within the step and overlaps it no more.
    bool swept = false;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;
    // Velocity of B's body minus A's at the contact.
    Vec2 relativeVelocity;
    // Each body's velocity when the touch began, before the step resolved the contact.
    Vec2 velocityA;
    Vec2 velocityB;
};

} // namespace engine
