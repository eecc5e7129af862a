/*
 * Turns the JSON call list of a UI event into stored calls, and later fills in their object
 * arguments for one instance. Decoding checks the keys, resolves the action, queues a check of the
 * target path and decides whether the call takes the event's value. Paths stay text until
 * FieldCodec::Apply resolves them, so one decoded list can serve several instances.
 */
#include "engine/ui/UiEvent.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

namespace engine::detail {

std::vector<StoredCall> DecodeCalls(const Json& json, size_t eventValueIndex, DecodeContext& context) {
    if (!json.is_array()) {
        context.Fail("expected a list of calls, found " + JsonTypeName(json));
    }
    std::vector<StoredCall> calls;
    for (size_t i = 0; i < json.size(); ++i) {
        auto scope = context.Enter(i);
        const Json& entry = json[i];
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("call")) {
            context.Fail("expected {\"target\": path, \"call\": \"Type.Action\"}");
        }
        // Rejecting other keys turns a misspelt "arg" into a load error instead of a call with a
        // missing argument.
        for (const auto& [key, value] : entry.items()) {
            if (key != "target" && key != "call" && key != "arg" && key != "args") {
                context.Fail("unknown key \"" + key + "\"");
            }
        }
        StoredCall call;
        {
            auto target = context.Enter("target");
            call.path = FieldCodec<std::string>::Decode(entry["target"], context);
            // An empty target is stored as ".", so {"target": ""} and {"target": "."} decode to
            // the same path.
            if (call.path.empty()) {
                call.path = ".";
            }
        }
        const ComponentType* type = nullptr;
        {
            auto key = context.Enter("call");
            call.action = &ActionRegistry::Resolve(FieldCodec<std::string>::Decode(entry["call"], context),
                                                   context, type);
        }
        {
            // The target is entered a second time because the component type it must hold is known
            // only once the action is resolved. Without a type, any object will do.
            auto target = context.Enter("target");
            if (type != nullptr) {
                context.AddReferenceCheck(call.path, type->lineage.front(), type->name);
            } else {
                context.AddReferenceCheck(call.path, typeid(SceneObject), "an object");
            }
        }
        call.arguments = DecodeActionArguments(entry, *call.action, true, context);
        if (call.arguments.missing) {
            const std::vector<size_t>& parameters = call.action->parameters;
            // Only a single parameter of the event's own kind may be left out. In a UiEvent<bool>,
            // an action taking one bool receives the new value, while one taking a bool and a
            // number fails and asks for "args".
            if (parameters.size() != 1 || parameters[0] != eventValueIndex) {
                auto key = context.Enter("call");
                context.Fail("\"" + call.action->name + "\" needs " +
                             (parameters.size() == 1 ? "an \"arg\"" : "its \"args\""));
            }
            call.takesEventValue = true;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

// Works on a copy of the decoded values, leaving the stored call reusable. With "args": ["Player",
// true], an object path at parameter 0 is replaced by a reference and the bool stays. One path
// that leads nowhere gives nullopt, and Apply then drops the whole call.
std::optional<ActionArguments> ResolveArguments(const StoredCall& call, const InstanceContext& instance) {
    ActionArguments arguments = call.arguments.values;
    for (const auto& [parameter, path] : call.arguments.objectPaths) {
        SceneObject* object = instance.Resolve(path);
        if (object == nullptr) {
            return std::nullopt;
        }
        arguments[parameter] = Ref<SceneObject>(object);
    }
    return arguments;
}

} // namespace engine::detail
