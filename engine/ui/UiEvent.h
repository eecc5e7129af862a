#pragma once

#include "engine/core/Ref.h"
#include "engine/data/ComponentActions.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A list of calls written in a data file and run when something happens (a button is clicked, a
// toggle changes, a menu opens). Each call names an object of the same file, an action of one of its
// components and the action's arguments: "arg" for one, "args" for several; an object argument is
// the path of an object of the same file:
//
//     "m_onClick": [{"target": "Menus/PlayMenu", "call": "GameObject.SetActive", "arg": true},
//                   {"target": "Menus/TitleMenu", "call": "Menu.PlayButtonSFX"},
//                   {"target": "StageCamera", "call": "ZoomCamera2D.ObjectZoomIn", "args": ["Player", true]}]
//
// In an event that carries a value (UiEvent<bool> for toggles, UiEvent<float> for sliders) a call
// whose action takes one value of that kind and gives no "arg" receives the event's value. A call
// whose target or object argument is gone by then is skipped.
template <class Value = void> class UiEvent {
public:
    struct Call {
        Ref<SceneObject> target;
        const ActionDecl* action = nullptr;
        ActionArguments arguments;
        bool takesEventValue = false;
    };

    std::vector<Call> calls;

    template <class V = Value>
    requires std::is_void_v<V>
    void Invoke() const {
        for (const Call& call : Snapshot()) {
            Run(call, call.arguments);
        }
    }

    template <class V = Value>
    requires(!std::is_void_v<V>) void Invoke(V value) const {
        for (const Call& call : Snapshot()) {
            Run(call, call.takesEventValue ? ActionArguments{ActionArgument(value)} : call.arguments);
        }
    }

    // Adds a call from code (tests, components that wire their own parts).
    void AddCall(SceneObject& target, const ActionDecl& action, ActionArguments arguments = {}) {
        calls.push_back({&target, &action, std::move(arguments), false});
    }
    void AddCall(SceneObject& target, const ActionDecl& action, ActionArgument argument) {
        AddCall(target, action, ActionArguments{std::move(argument)});
    }

private:
    // A call may change the event's owner; run over a copy.
    std::vector<Call> Snapshot() const { return calls; }
    static void Run(const Call& call, const ActionArguments& arguments) {
        if (SceneObject* object = call.target.Get()) {
            call.action->invoke(*object, arguments);
        }
    }
};

namespace detail {
struct StoredCall {
    std::string path;
    const ActionDecl* action = nullptr;
    DecodedArguments arguments;
    bool takesEventValue = false;
};
// The call's arguments with its object paths resolved; none when one of them leads nowhere.
std::optional<ActionArguments> ResolveArguments(const StoredCall& call, const InstanceContext& instance);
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
            return detail::DecodeCalls(json, kActionArgumentKind<Value>, context);
        }
    }
    static void Apply(const Stored& stored, UiEvent<Value>& out, const InstanceContext* instance) {
        out.calls.clear();
        if (instance == nullptr) {
            return;
        }
        for (const detail::StoredCall& call : stored) {
            SceneObject* target = instance->Resolve(call.path);
            auto arguments = detail::ResolveArguments(call, *instance);
            if (target != nullptr && arguments) {
                out.calls.push_back({target, call.action, std::move(*arguments), call.takesEventValue});
            }
        }
    }
};

} // namespace engine
