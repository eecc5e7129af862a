#pragma once

#include "engine/core/ObjectArena.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/TimerQueue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Routine;

// The steps the world calls on a component. Only types that override a step are put in that step's
// list, so a component with no per-frame work costs nothing per frame.
enum StepFlags : uint32_t {
    kStepUpdate = 1u << 0,
    kStepLateUpdate = 1u << 1,
    kStepFixedUpdate = 1u << 2,
};

// A behaviour attached to a scene object. The world calls the steps below; every one has an empty
// default. The object owns its components; they live until the object is torn down.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Components live in the object arena, next to their object.
    static void* operator new(size_t size) { return ObjectArena::Allocate(size); }
    static void operator delete(void* block, size_t size) { ObjectArena::Free(block, size); }

    // Creation step: once, when the object is first active in the hierarchy, after the whole template or
    // scene it came with is built and its references resolved.
    virtual void OnCreate() {}
    // Activation step: each time the component becomes active (object active in the hierarchy and the
    // component enabled), right after the creation step the first time.
    virtual void OnEnable() {}
    // Start step: once, before the component's first per-frame or physics step.
    virtual void Start() {}
    // Per-frame step.
    virtual void Update() {}
    // After every component's per-frame step and the due routines.
    virtual void LateUpdate() {}
    // Physics step, before the physics world steps.
    virtual void FixedUpdate() {}
    // Timer step: when the delay given to SetTimer has passed in game time, just before the per-frame
    // steps. A component that only waits for a moment (a lifetime) needs no per-frame step for it.
    virtual void OnTimer() {}
    // Contacts, dispatched after the physics step when both sides still exist and are active.
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    // Deactivation step: each time the component stops being active.
    virtual void OnDisable() {}
    // Destruction step: when the object is torn down, for components whose creation step ran.
    virtual void OnDestroy() {}

    SceneObject& GetObject() const { return *m_object; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a timed routine owned by this component's object; its first step runs at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);

    // Arms the component's one timer, replacing a pending one: its timer step runs once seconds of
    // game time from the last timer point on (seconds counted from the frame in which it is armed,
    // when armed before that frame's timer point). Only an active component arms one; deactivation
    // and teardown cancel it.
    void SetTimer(double seconds);
    void CancelTimer();
    // Game-time seconds until the pending timer is due, or none.
    std::optional<double> TimerLeft() const;

private:
    friend class SceneObject;
    friend class World;
    friend class StepList;
    friend class TimerQueue;

    SceneObject* m_object = nullptr;
    // Position in each step list, or -1.
    int32_t m_stepIndex[3] = {-1, -1, -1};
    TimerId m_timer = 0;
    // Tens of thousands of pooled shots carry five components each: the flags take one byte.
    uint8_t m_steps = 0;
    bool m_enabled : 1 = true;
    bool m_active : 1 = false;
    bool m_created : 1 = false;
    bool m_started : 1 = false;
    bool m_startQueued : 1 = false;
};

// Which steps a component type overrides, found at compile time: if T does not override a step,
// &T::Step names Component's own function.
template <class T> constexpr uint8_t StepsOf() {
    uint8_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        steps = static_cast<uint8_t>(steps | kStepUpdate);
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        steps = static_cast<uint8_t>(steps | kStepLateUpdate);
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        steps = static_cast<uint8_t>(steps | kStepFixedUpdate);
    }
    return steps;
}

} // namespace engine
