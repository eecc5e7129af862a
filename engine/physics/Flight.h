#pragma once

#include "engine/core/Vec.h"

#include <cstdint>

namespace engine {

class Rigidbody2D;

// value held to [min, max], min winning when the range is empty (std::clamp would be undefined there).
inline float ClampSpeed(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

// The flight values in force on a shot or a moving area effect: speed, acceleration, the speed range
// and the turn rate (degrees per second, counter-clockwise). An activation resets them from the
// object's tuning, a spawner may override them, and each physics step advances the speed within the
// range. A body given a flight (Rigidbody2D::SetFlight) steers by it itself, each physics step.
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
    float Advance(float step) {
        m_currentSpeed =
            ClampSpeed(m_currentSpeed + m_currentAcceleration * step, m_currentMinSpeed, m_currentMaxSpeed);
        return m_currentSpeed;
    }
    // One physics step of a shot's flight: velocity turned by the turn rate, then rescaled to the
    // advanced speed. A zero velocity has no direction to keep and stays zero unless the shot turns.
    // Tens of thousands of shots steer each step: inline.
    Vec2 Steer(Vec2 velocity, float step) {
        if (m_currentTurnSpeed != 0.0f) {
            velocity = Turned(velocity, step);
        }
        return velocity.Normalized() * Advance(step);
    }
    // velocity's direction turned by one step of the turn rate, as a unit vector.
    Vec2 Turned(Vec2 velocity, float step) const;
    // Values a spawner imposes right after the spawn: body (when there is one) keeps its direction and
    // takes the new speed at once; the range applies from the next step.
    void Override(Rigidbody2D* body, float speed, float acceleration, float minSpeed, float maxSpeed,
                  float turnSpeed);
};

// A flight a body steers by, and the physics step (as Time::FixedStepCount counts them) from which it
// steers next: one given during a step's walk of the components' physics steps, or after it, steers
// from the next step on, as a component that joins that walk late would.
struct Steering {
    Flight flight;
    uint64_t nextStep = 0;
    bool active = false;

    bool Due(uint64_t stepCount) const { return active && nextStep <= stepCount; }
    // The velocity after this step's steering; once per step.
    Vec2 Steer(uint64_t stepCount, Vec2 velocity, float step) {
        nextStep = stepCount + 1;
        return flight.Steer(velocity, step);
    }
};

} // namespace engine
