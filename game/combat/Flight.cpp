/*
 * Keeps the speed arithmetic for things in flight: Reset stores the tuning, Advance applies one
 * step of acceleration, and Override swaps the values and pushes the new speed to the body.
 */
#include "game/combat/Flight.h"

#include "engine/physics/Rigidbody2D.h"

namespace game {

void Flight::Reset(float speed, float acceleration, float minSpeed, float maxSpeed, float turnSpeed) {
    m_currentSpeed = speed;
    m_currentAcceleration = acceleration;
    m_currentMinSpeed = minSpeed;
    m_currentMaxSpeed = maxSpeed;
    m_currentTurnSpeed = turnSpeed;
}

float Flight::Advance(float step) {
    // Speed 5 with acceleration 10 and a step of 0.02 gives 5.2, or 5.1 if that is the maximum.
    m_currentSpeed =
        ClampSpeed(m_currentSpeed + m_currentAcceleration * step, m_currentMinSpeed, m_currentMaxSpeed);
    return m_currentSpeed;
}

void Flight::Override(engine::Rigidbody2D* body, float speed, float acceleration, float minSpeed,
                      float maxSpeed, float turnSpeed) {
    Reset(speed, acceleration, minSpeed, maxSpeed, turnSpeed);
    if (body != nullptr) {
        body->SetVelocity(body->Velocity().Normalized() * speed);
    }
}

} // namespace game
