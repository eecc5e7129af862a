#pragma once

#include "engine/core/Vec.h"

#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A touch that began during a physics step, copied out of Box2D: both colliders as encoded handles
// (fixture A first), and for solid touches the contact points and the normal from A to B.
struct ContactBegin {
    uint64_t a = 0;
    uint64_t b = 0;
    bool trigger = false;
    // Found by a fast trigger's sweep: it passed through B within the step and overlaps it no more.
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

// Box2D's contact listener. It runs inside the step, while the world is locked, so it only records:
// handlers run later, after the step. Ends of trigger overlaps are passed on at once (they also come
// outside the step, when a fixture or body is removed).
class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(std::function<void(uint64_t, uint64_t)> onTriggerEnd)
        : m_onTriggerEnd(std::move(onTriggerEnd)) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    std::vector<ContactBegin> TakeBegins() { return std::exchange(m_begins, {}); }

private:
    std::vector<ContactBegin> m_begins;
    std::function<void(uint64_t, uint64_t)> m_onTriggerEnd;
};

} // namespace engine
