/*
 * Puts new flight values in force and turns a velocity's heading for the inline steering, which
 * multiplies the unit result by the advanced speed.
 */
#include "engine/physics/Flight.h"

#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace engine {

namespace {
// The game's own conversion factors, with which its shots have always turned.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
} // namespace

void Flight::Reset(float speed, float acceleration, float minSpeed, float maxSpeed, float turnSpeed) {
    m_currentSpeed = speed;
    m_currentAcceleration = acceleration;
    m_currentMinSpeed = minSpeed;
    m_currentMaxSpeed = maxSpeed;
    m_currentTurnSpeed = turnSpeed;
}

// Works on the heading alone, so the input's length is lost: (0, 5) with a turn rate of 90 and a
// step of 0.02 goes from 90 to 91.8 degrees.
Vec2 Flight::Turned(Vec2 velocity, float step) const {
    const float degrees = std::atan2(velocity.y, velocity.x) * kRadToDeg + m_currentTurnSpeed * step;
    const float radians = degrees * kDegToRad;
    return {std::cos(radians), std::sin(radians)};
}

void Flight::Override(Rigidbody2D* body, float speed, float acceleration, float minSpeed, float maxSpeed,
                      float turnSpeed) {
    Reset(speed, acceleration, minSpeed, maxSpeed, turnSpeed);
    if (body != nullptr) {
        body->SetVelocity(body->Velocity().Normalized() * speed);
    }
}

} // namespace engine
