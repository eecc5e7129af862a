#pragma once

#include "engine/data/Declarations.h"

namespace engine {

// How a collider's surface behaves in solid contacts. Box2D mixes two surfaces by taking the larger
// bounciness and the geometric mean of the frictions.
struct PhysicsMaterial {
    float m_friction = 0.4f;
    // 0 = no rebound, 1 = a perfectly elastic one.
    float m_bounciness = 0.0f;

    static void Declare(RecordFields<PhysicsMaterial>& fields);
};

} // namespace engine
