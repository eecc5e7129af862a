#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/ComponentActions.h"

#include <string>
#include <vector>

namespace engine {

// A list of calls written in a data file and run when something happens (a button is clicked, a
// toggle changes, a menu opens). Each call names an object of the same file, an action of one of its
// components and, when the action takes one, an argument:
//
//     "m_onClick": [{"target": "Menus/PlayMenu", "call": "GameObject.SetActive", "arg": true},
//                   {"target": "Menus/TitleMenu", "call": "Menu.PlayButtonSFX"}]
//
// In an event that carries a value (UiEvent<bool> for toggles, UiEvent<float> for sliders) a call
// whose action takes that kind of value and gives no "arg" receives the event's value.
template <class Value = void> class UiEvent {
public:
    struct Call {
        Ref<SceneObject> target;
        const ActionDecl* action = nullptr;
        ActionArgument argument;
        bool takesEventValue = false;
    };

    std::vector<Call> calls;

    template <class V = Value>
    requires std::is_void_v<V>
    void Invoke() const {
        for (const Call& call : Snapshot()) {
            Run(call, call.argument);
        }
    }

    template <class V = Value>
    requires(!std::is_void_v<V>) void Invoke(V value) const {
        for (const Call& call : Snapshot()) {
            Run(call, call.takesEventValue ? ActionArgument(value) : call.argument);
        }
    }

    // Adds a call from code (tests, components that wire their own parts).
    void AddCall(SceneObject& target, const ActionDecl& action, ActionArgument argument = {}) {
        calls.push_back({&target, &action, std::move(argument), false});
    }

private:
    // A call may change the event's owner; run over a copy.
    std::vector<Call> Snapshot() const { return calls; }
    static void Run(const Call& call, const ActionArgument& argument) {
        if (SceneObject* object = call.target.Get()) {
            call.action->invoke(*object, argument);
        }
    }
};

namespace detail {
struct StoredCall {
    std::string path;
    const ActionDecl* action = nullptr;
    ActionArgument argument;
    bool takesEventValue = false;
};
// Reads one list of calls; eventValueIndex is the ActionArgument alternative the event carries (0 for
// none).
std::vector<StoredCall> DecodeCalls(const Json& json, size_t eventValueIndex, DecodeContext& context);
} // namespace detail

template <class Value> struct FieldCodec<UiEvent<Value>> {
    using Stored = std::vector<detail::StoredCall>;
    static Stored Decode(const Json& json, DecodeContext& context) {
        if constexpr (std::is_void_v<Value>) {
            return detail::DecodeCalls(json, 0, context);
        } else {
            return detail::DecodeCalls(json, ActionArgument(Value{}).index(), context);
        }
    }
    static void Apply(const Stored& stored, UiEvent<Value>& out, const InstanceContext* instance) {
        out.calls.clear();
        if (instance == nullptr) {
            return;
        }
        for (const detail::StoredCall& call : stored) {
            if (SceneObject* target = instance->Resolve(call.path)) {
                out.calls.push_back({target, call.action, call.argument, call.takesEventValue});
            }
        }
    }
};

} // namespace engine
