/*
 * Plays the states of an animator controller on one object. It holds the current state, the time
 * spent in it and one float per parameter, and passes the resulting sprite and colour to the
 * object's AnimationTarget. Each Update first advances the clip and fires the events it passed,
 * then takes at most one transition, which goes through Enter. Rewind sizes m_values to the
 * controller's parameters, so until it has run Parameter finds none and the setters change
 * nothing.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/AnimationTarget.h"

#include <cmath>

namespace engine {

namespace {
using Kind = AnimatorController::ParameterKind;
using Mode = AnimatorController::Condition::Mode;

// Expects at least one key, in ascending time. Times outside the keys hold the first or last
// colour; between keys at 1 and 3, a time of 1.5 blends with weight 0.25.
Color ColorAt(const std::vector<std::pair<float, Color>>& keys, float time) {
    if (time <= keys.front().first) {
        return keys.front().second;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].first) {
            const float span = keys[i].first - keys[i - 1].first;
            return Color::Lerp(keys[i - 1].second, keys[i].second,
                               span > 0.0f ? (time - keys[i - 1].first) / span : 1.0f);
        }
    }
    return keys.back().second;
}
} // namespace

void Animator::DeclareFields(ComponentFields<Animator>& fields) {
    fields.Field("m_controller", &Animator::m_controller)
        .Field("m_useUnscaledTime", &Animator::m_useUnscaledTime);
}

void Animator::DeclareActions(ComponentActions<Animator>& actions) {
    actions.Action("SetTrigger", &Animator::SetTrigger).Action("ResetTrigger", &Animator::ResetTrigger);
}

// Every kind is stored as a float, with 0 and 1 for triggers and bools, so the kind check is what
// stops a setter from writing to a parameter of another kind. The pointer leads into m_values and
// must not be kept across a Rewind.
float* Animator::Parameter(std::string_view name, Kind kind) const {
    const int index = m_controller != nullptr ? m_controller->FindParameter(name) : -1;
    if (index >= 0 && m_controller->parameters[static_cast<size_t>(index)].kind == kind &&
        static_cast<size_t>(index) < m_values.size()) {
        return &m_values[static_cast<size_t>(index)];
    }
    // Each name is logged once per animator, so a wrong name used every frame does not flood the
    // log.
    if (m_reported.insert(std::string(name)).second) {
        Log::Error("Animator of \"{}\" has no parameter \"{}\" of that kind", GetObject().Name(), name);
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (float* value = Parameter(name, Kind::Trigger)) {
        *value = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (float* value = Parameter(name, Kind::Trigger)) {
        *value = 0.0f;
    }
}

void Animator::SetBool(std::string_view name, bool on) {
    if (float* value = Parameter(name, Kind::Bool)) {
        *value = on ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const float* value = Parameter(name, Kind::Bool);
    return value != nullptr && *value != 0.0f;
}

void Animator::SetFloat(std::string_view name, float number) {
    if (float* value = Parameter(name, Kind::Float)) {
        *value = number;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const float* value = Parameter(name, Kind::Float);
    return value != nullptr ? *value : 0.0f;
}

// Storage as a float keeps whole numbers exact up to 16777216 in size.
void Animator::SetInteger(std::string_view name, int32_t number) {
    if (float* value = Parameter(name, Kind::Int)) {
        *value = static_cast<float>(number);
    }
}

int32_t Animator::GetInteger(std::string_view name) const {
    const float* value = Parameter(name, Kind::Int);
    return value != nullptr ? static_cast<int32_t>(*value) : 0;
}

// Enters the state at once, without testing conditions or clearing triggers. Naming the current
// state restarts its clip.
void Animator::Play(std::string_view state) {
    const int index = m_controller != nullptr ? m_controller->FindState(state) : -1;
    if (index < 0) {
        Log::Error("Animator of \"{}\" has no state \"{}\"", GetObject().Name(), state);
        return;
    }
    Enter(index);
}

std::string_view Animator::CurrentState() const {
    return m_controller != nullptr && m_state >= 0
               ? std::string_view(m_controller->states[static_cast<size_t>(m_state)].name)
               : std::string_view{};
}

// Values are pushed in the controller's order because a parameter's index there is also its index
// in m_values. They are reset before Enter so that an entry event can set a parameter without
// having it overwritten.
void Animator::Rewind() {
    if (m_controller == nullptr) {
        return;
    }
    m_values.clear();
    for (const auto& parameter : m_controller->parameters) {
        m_values.push_back(parameter.defaultValue);
    }
    Enter(m_controller->defaultState);
}

void Animator::OnCreate() {
    Rewind();
}

void Animator::OnEnable() {
    if (m_rewindOnEnable) {
        Rewind();
    }
}

// The next enable starts over from the default state, which also discards parameters set while the
// animator was disabled.
void Animator::OnDisable() {
    m_rewindOnEnable = true;
}

// The index must be valid, as it is not checked here. Apply comes before the entry events, so
// their handlers already find the new clip's sprite and colour set.
void Animator::Enter(int state) {
    m_state = state;
    m_stateTime = 0.0f;
    Apply();
    // Events at the very start of the clip happen on entry.
    const auto& clip = m_controller->states[static_cast<size_t>(m_state)];
    for (const auto& event : clip.events) {
        if (event.time <= 0.0f) {
            Fire(event);
        }
    }
}

// Offers the event to this object and then to each parent in turn until an invoke returns true. If
// none does, the event is dropped without a message.
void Animator::Fire(const AnimatorController::ClipEvent& event) {
    for (SceneObject* object = &GetObject(); object != nullptr;) {
        if (event.action->invoke(*object, event.arguments)) {
            return;
        }
        Transform* parent = object->GetTransform().Parent();
        object = parent != nullptr ? &parent->GetObject() : nullptr;
    }
}

bool Animator::Holds(const AnimatorController::Transition& transition) const {
    // Exit time is measured in clip lengths: for a clip of 0.5 seconds, 0.75 holds the transition
    // back until 0.375 seconds. m_stateTime is not wrapped when a clip loops, so an exit time of 2
    // waits for two full passes. A clip without length does not wait.
    if (transition.exitTime) {
        const float length = m_controller->states[static_cast<size_t>(m_state)].Length();
        if (length > 0.0f && m_stateTime / length < *transition.exitTime) {
            return false;
        }
    }
    for (const auto& condition : transition.conditions) {
        const float value = m_values[static_cast<size_t>(condition.parameter)];
        switch (condition.mode) {
        case Mode::Set:
            if (value == 0.0f) {
                return false;
            }
            break;
        case Mode::Clear:
            if (value != 0.0f) {
                return false;
            }
            break;
        case Mode::Greater:
            // The negated comparison makes a NaN value fail the condition; testing for less or
            // equal would let it pass.
            if (!(value > condition.threshold)) {
                return false;
            }
            break;
        case Mode::Less:
            if (!(value < condition.threshold)) {
                return false;
            }
            break;
        case Mode::Equals:
            if (value != condition.threshold) {
                return false;
            }
            break;
        }
    }
    return true;
}

void Animator::Update() {
    if (m_controller == nullptr || m_state < 0) {
        return;
    }
    const Time& time = GetWorld().GetTime();
    // Time moves before the transitions are tested, so exit times and parameters set by clip
    // events count in the same frame.
    Advance(m_useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    // The first pass tries the transitions from any state (a negative from), the second those
    // leaving the current state. Any-state transitions therefore win wherever they stand in the
    // list; within a pass the first that holds is taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& transition : m_controller->transitions) {
            const bool fromAny = transition.from < 0;
            // An any-state transition into the current state is skipped; otherwise a condition
            // that stays true would restart the clip every frame.
            if ((pass == 0) != fromAny || (!fromAny && transition.from != m_state) ||
                (fromAny && transition.to == m_state) || !Holds(transition)) {
                continue;
            }
            // Only the triggers named by the transition taken are used up; others stay set.
            // Clearing comes before Enter, so a trigger set again by an entry event survives.
            for (const auto& condition : transition.conditions) {
                if (m_controller->parameters[static_cast<size_t>(condition.parameter)].kind ==
                    Kind::Trigger) {
                    m_values[static_cast<size_t>(condition.parameter)] = 0.0f;
                }
            }
            Enter(transition.to);
            return;
        }
    }
}

void Animator::Advance(float deltaTime) {
    const auto& clip = m_controller->states[static_cast<size_t>(m_state)];
    const float before = m_stateTime;
    m_stateTime += deltaTime * clip.speed;
    const float length = clip.Length();
    // Events between the last frame's time and this one's, also across the clip's loop.
    if (!clip.events.empty() && length > 0.0f && m_stateTime > before) {
        // Starts at the loop pass the last frame was in. With length 2, going from 3.5 to 4.2
        // visits offsets 2 and 4, so an event at 1.8 fires for 3.8 and one at 0.1 for 4.1.
        const float passStart = clip.loop ? std::floor(before / length) * length : 0.0f;
        for (float offset = passStart; offset < m_stateTime; offset += length) {
            for (const auto& event : clip.events) {
                const float at = offset + event.time;
                // The lower bound is exclusive: an event already reached last frame does not fire
                // again, and those at time 0 of the first pass are left to Enter.
                if (at > before && at <= m_stateTime && (clip.loop || offset == 0.0f)) {
                    // An event can deactivate or destroy this object; the rest of the pass waits.
                    Fire(event);
                    if (!IsActiveAndEnabled()) {
                        return;
                    }
                }
            }
            if (!clip.loop) {
                break;
            }
        }
    }
    Apply();
}

void Animator::Apply() {
    const auto& clip = m_controller->states[static_cast<size_t>(m_state)];
    auto* target = GetObject().GetComponent<AnimationTarget>();
    // Without a target only the display is skipped; time, events and transitions go on.
    if (target == nullptr) {
        return;
    }
    const float length = clip.Length();
    const float time = clip.loop && length > 0.0f ? std::fmod(m_stateTime, length) : m_stateTime;
    if (!clip.frames.empty()) {
        const auto count = static_cast<int>(clip.frames.size());
        int frame = static_cast<int>(std::floor(time * clip.frameRate));
        // With 4 frames at 10 per second, a time of 0.25 picks frame 2. A time of 0.65 gives 6,
        // which a clip that does not loop holds at its last frame, 3.
        frame = clip.loop ? frame % count : std::min(frame, count - 1);
        // A negative time, as a negative speed can produce, shows the first frame.
        target->SetAnimatedSprite(clip.frames[static_cast<size_t>(std::max(frame, 0))]);
    }
    if (!clip.colors.empty()) {
        target->SetAnimatedColor(ColorAt(clip.colors, time));
    }
}

} // namespace engine
