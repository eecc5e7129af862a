/*
 * Connects a component to its scene object and world, whose state decides whether a request takes
 * effect. Enabling always updates the flag, but the world is told only when the component could
 * really change state. Routines and timers live in the world's queues and are refused with a
 * logged error while inactive.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::GetTransform() const {
    return m_object->GetTransform();
}
World& Component::GetWorld() const {
    return m_object->GetWorld();
}
const std::string& Component::Name() const {
    return m_object->Name();
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_object->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    // Before creation, or under an inactive object, only the flag changes; activating here would
    // run the activation step ahead of the creation step.
    if (!m_created || !m_object->IsActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        GetWorld().ActivateComponent(*this);
    } else {
        GetWorld().DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_object->IsActiveInHierarchy()) {
        Log::Error("Routine not started: '{}' is inactive", m_object->Name());
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), *m_object);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}

void Component::SetTimer(double seconds) {
    if (!m_active) {
        Log::Error("Timer not armed: a component of '{}' is inactive", m_object->Name());
        return;
    }
    TimerQueue& timers = GetWorld().Timers();
    // Cancel before overwriting m_timer, which holds the only id this component has for the
    // pending timer.
    timers.Cancel(m_timer);
    m_timer = timers.Arm(*this, seconds);
}

void Component::CancelTimer() {
    if (m_timer != 0) {
        GetWorld().Timers().Cancel(m_timer);
        m_timer = 0;
    }
}

std::optional<double> Component::TimerLeft() const {
    return GetWorld().Timers().Left(m_timer);
}

} // namespace engine
