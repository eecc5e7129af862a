#include "engine/physics/ContactDispatcher.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <algorithm>

namespace engine {

namespace {
// A collider takes part in a contact while it exists, is enabled, its object is active and not about
// to be destroyed, and it is in Box2D.
bool Live(const Collider* collider) {
    return collider != nullptr && collider->IsActiveAndEnabled() && !collider->GetObject().IsDestroyPending();
}

} // namespace

void ContactDispatcher::AddOverlap(ColliderHandle a, ColliderHandle b) {
    const auto key = Key(a, b);
    if (m_overlapIndex.contains(key)) {
        return;
    }
    m_overlapIndex.emplace(key, m_overlaps.size());
    m_overlaps.emplace_back(a, b);
}

void ContactDispatcher::RemoveOverlap(ColliderHandle a, ColliderHandle b) {
    const auto found = m_overlapIndex.find(Key(a, b));
    if (found == m_overlapIndex.end()) {
        return;
    }
    const size_t index = found->second;
    m_overlapIndex.erase(found);
    if (index + 1 != m_overlaps.size()) {
        m_overlaps[index] = m_overlaps.back();
        m_overlapIndex[Key(m_overlaps[index].first, m_overlaps[index].second)] = index;
    }
    m_overlaps.pop_back();
}

void ContactDispatcher::Dispatch(std::vector<ContactBegin>& begins) {
    // Every overlap that began is known before any handler runs, so an end caused by a handler
    // finds it.
    for (const ContactBegin& begin : begins) {
        if (begin.trigger && !begin.swept) {
            AddOverlap(begin.a, begin.b);
        }
    }
    for (const ContactBegin& begin : begins) {
        if (begin.trigger) {
            DispatchTrigger(begin.a, begin.b,
                            [](Component& component, Collider& other) { component.OnTriggerBegin(other); });
        } else {
            DispatchCollision(begin);
        }
    }
    // Handlers may end overlaps while the stays are dispatched: walk a copy, skipping ended ones.
    const auto overlaps = m_overlaps;
    for (const auto& [a, b] : overlaps) {
        if (m_overlapIndex.contains(Key(a, b))) {
            DispatchTrigger(a, b,
                            [](Component& component, Collider& other) { component.OnTriggerStay(other); });
        }
    }
}

namespace {
// Calls handler on each enabled component of the objects that receive self's contacts, checking
// before every call that both sides are still live.
template <class Handler> void SendTo(Collider& self, Collider& other, Handler handler) {
    SceneObject* receivers[2] = {&self.BodyObject(), &self.GetObject()};
    const int count = receivers[0] == receivers[1] ? 1 : 2;
    for (int r = 0; r < count; ++r) {
        SceneObject& object = *receivers[r];
        const size_t components = object.Components().size();
        for (size_t i = 0; i < components; ++i) {
            if (!Live(&self) || !Live(&other)) {
                return;
            }
            Component& component = *object.Components()[i];
            if (component.IsEnabled()) {
                handler(component);
            }
        }
    }
}

Collision SideOf(const ContactBegin& begin, Collider& self, Collider& other, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = selfIsA ? begin.relativeVelocity : -begin.relativeVelocity;
    collision.preSolveVelocity = selfIsA ? begin.velocityA : begin.velocityB;
    collision.contactCount = std::min(begin.pointCount, Collision::kMaxContacts);
    // Box2D's normal points from A to B; the receiver's points from the other side toward it.
    const Vec2 normal = selfIsA ? -begin.normal : begin.normal;
    for (int i = 0; i < collision.contactCount; ++i) {
        collision.contacts[static_cast<size_t>(i)] = {begin.points[i], normal};
    }
    return collision;
}
} // namespace

void ContactDispatcher::DispatchCollision(const ContactBegin& begin) {
    Collider* a = m_resolve(begin.a);
    Collider* b = m_resolve(begin.b);
    if (!Live(a) || !Live(b)) {
        return;
    }
    const Collision forA = SideOf(begin, *a, *b, true);
    SendTo(*a, *b, [&](Component& component) { component.OnCollisionBegin(forA); });
    const Collision forB = SideOf(begin, *b, *a, false);
    SendTo(*b, *a, [&](Component& component) { component.OnCollisionBegin(forB); });
}

template <class Call>
void ContactDispatcher::DispatchTrigger(ColliderHandle handleA, ColliderHandle handleB, Call call) {
    Collider* a = m_resolve(handleA);
    Collider* b = m_resolve(handleB);
    if (!Live(a) || !Live(b)) {
        return;
    }
    SendTo(*a, *b, [&](Component& component) { call(component, *b); });
    SendTo(*b, *a, [&](Component& component) { call(component, *a); });
}

} // namespace engine
