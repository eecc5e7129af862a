/*
 * Turns a shot's velocity toward its target, then lets AdvanceSpeed give that direction the step's
 * speed. With no usable target the shot flies straight on, as the base class's constant turn is
 * not applied here.
 */
#include "game/combat/HomingProjectile.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// current turned toward target by at most maxRadians, keeping its length; a negative limit turns
// away, up to facing the opposite way.
engine::Vec2 RotateTowards(engine::Vec2 current, engine::Vec2 target, float maxRadians) {
    // A zero vector has no direction to turn from or toward.
    if (current.SquaredLength() == 0.0f || target.SquaredLength() == 0.0f) {
        return current;
    }
    float delta = std::atan2(target.y, target.x) - std::atan2(current.y, current.x);
    // Wraps the difference to the shorter way round: from 170 to -170 degrees the raw -340 becomes
    // 20.
    delta = std::remainder(delta, 2.0f * Utils::kPi);
    float turn;
    if (maxRadians >= 0.0f) {
        turn = std::clamp(delta, -maxRadians, maxRadians);
    } else {
        // Stops at the exact opposite: with the target 150 degrees off, a limit of -40 turns only
        // the 30 degrees that are left.
        const float away = std::min(-maxRadians, Utils::kPi - std::abs(delta));
        turn = delta >= 0.0f ? -away : away;
    }
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    return {current.x * c - current.y * s, current.x * s + current.y * c};
}
} // namespace

void HomingProjectile::FixedUpdate() {
    if (m_rb == nullptr) {
        return;
    }
    const float step = DeltaTime();
    engine::Vec2 velocity = m_rb->Velocity();
    engine::SceneObject* target = m_target.Get();
    if (target != nullptr && GetObject().Layer() == m_startingLayer && target->IsActiveInHierarchy()) {
        const engine::Vec2 toTarget = target->GetTransform().Position().XY() - m_rb->Position();
        velocity = RotateTowards(velocity, toTarget, m_flight.m_currentTurnSpeed * Utils::kDeg2Rad * step);
    }
    AdvanceSpeed(velocity, step);
}

} // namespace game
