#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "engine/render/AnimatorController.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationTarget;

// Plays an animator controller on its object: the current state's clip drives the sprite and colour of
// the object's sprite renderer or image, and its events call actions of the object's components (or of
// its nearest ancestor's, for a type the object does not carry). Each
// frame the transitions from any state, then those from the current state, are tested in file order;
// the first whose conditions hold is taken, using up the triggers it tested. It starts at the default
// state with the parameters at their defaults, and starts over so when it is activated again (what
// was set before its first activation counts). A parameter the controller does not have is reported
// once per animator and ignored.
class Animator : public Component {
public:
    const AnimatorController* m_controller = nullptr;
    // Play in real time, unaffected by pauses (transitions of the loading screen).
    bool m_useUnscaledTime = false;

    static void DeclareFields(ComponentFields<Animator>& fields);
    static void DeclareActions(ComponentActions<Animator>& actions);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;

    // Jumps to a state and plays it from its start.
    void Play(std::string_view state);
    // Back to the default state with every parameter at its default.
    void Rewind();
    // The current state's name; empty without a controller.
    std::string_view CurrentState() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float* Parameter(std::string_view name, AnimatorController::ParameterKind kind) const;
    bool Holds(const AnimatorController::Transition& transition) const;
    void Enter(int state);
    // Calls an event's action on the animated object or, when it has no component of the action's
    // type, on its nearest ancestor that has one: an animator on a sprite child reaches the entity.
    void Fire(const AnimatorController::ClipEvent& event);
    void Advance(float deltaTime);
    void Apply();

    int m_state = -1;
    float m_stateTime = 0.0f;
    bool m_rewindOnEnable = false;
    mutable std::vector<float> m_values;
    mutable std::set<std::string, std::less<>> m_reported;
};

} // namespace engine
