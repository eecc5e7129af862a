#pragma once

#include "engine/physics/ContactBegin.h"

#include <box2d/b2_world_callbacks.h>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Box2D's contact listener. It runs inside the step, while the world is locked, so it only records:
// handlers run later, after the step. Ends of trigger overlaps are passed on at once (they also come
// outside the step, when a fixture or body is removed).
class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(std::function<void(ColliderHandle, ColliderHandle)> onTriggerEnd)
        : m_onTriggerEnd(std::move(onTriggerEnd)) {}

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    std::vector<ContactBegin> TakeBegins() { return std::exchange(m_begins, {}); }

private:
    std::vector<ContactBegin> m_begins;
    std::function<void(ColliderHandle, ColliderHandle)> m_onTriggerEnd;
};

} // namespace engine
