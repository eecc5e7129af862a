#pragma once

#include "engine/core/Vec.h"

#include <cstdint>

namespace engine {

// A touch that began during a physics step, copied out of the physics layer: both colliders as encoded
// handles (A first), and for solid touches the contact points and the normal from A to B.
struct ContactBegin {
    uint64_t a = 0;
    uint64_t b = 0;
    bool trigger = false;
    // Found by a sweep: B passed through A within the step and overlaps it no more.
    bool swept = false;
    int pointCount = 0;
    Vec2 points[2];
    Vec2 normal;
    // Velocity of B's body minus A's at the contact.
    Vec2 relativeVelocity;
};

} // namespace engine
