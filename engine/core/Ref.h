#pragma once

#include "engine/core/ObjectId.h"

#include <type_traits>

namespace engine {

class SceneObject;
class Component;

// A reference to a scene object or to one of its components that can outlive its target. It reads as
// none once the object has been torn down at the end of the frame in which it was destroyed (before
// that, SceneObject::IsDestroyPending tells). A pooled object is deactivated, never destroyed, so a
// reference to it stays valid across reuse: code that must not follow a recycled target also checks
// that the target is active.
//
// Components are never removed from a living object, so the object's id guards the component pointer.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target) {
        if (target != nullptr) {
            m_id = IdOf(target);
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_id(other.Id()), m_target(other.Get()) {}

    T* Get() const { return ObjectTable::Resolve(m_id) != nullptr ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return m_id; }
    void Reset() { *this = Ref(); }

    // Two references are equal when they were made from the same target (alive or not).
    bool operator==(const Ref& other) const { return m_id == other.m_id && m_target == other.m_target; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    static ObjectId IdOf(T* target);

    ObjectId m_id;
    T* m_target = nullptr;
};

} // namespace engine
