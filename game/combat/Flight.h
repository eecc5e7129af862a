#pragma once

#include "engine/core/Vec.h"

namespace engine {
class Rigidbody2D;
} // namespace engine

namespace game {

// The flight values in force on a shot or a moving area effect: speed, acceleration, the speed range
// and the turn rate (degrees per second, counter-clockwise). An activation resets them from the
// object's tuning, a spawner may override them, and each physics step advances the speed within the
// range.
struct Flight {
    float m_currentSpeed = 0.0f;
    float m_currentAcceleration = 0.0f;
    float m_currentMinSpeed = 0.0f;
    float m_currentMaxSpeed = 0.0f;
    float m_currentTurnSpeed = 0.0f;

    // Puts the five values in force.
    void Reset(float speed, float acceleration, float minSpeed, float maxSpeed, float turnSpeed);
    // One step of acceleration, held to the speed range (the minimum winning an empty range, like the
    // engine the tuning was made for); the new speed. A negative step slows down by the acceleration.
    float Advance(float step);
    // Values a spawner imposes right after the spawn: body (when there is one) keeps its direction and
    // takes the new speed at once; the range applies from the next step.
    void Override(engine::Rigidbody2D* body, float speed, float acceleration, float minSpeed, float maxSpeed,
                  float turnSpeed);
};

// value held to [min, max], min winning when the range is empty (std::clamp would be undefined there).
inline float ClampSpeed(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

} // namespace game
