/*
 * Turns a call written in a data file into the action it names and the values to pass to it.
 * Resolve comes first: it splits the text, finds the declaration and sets the component type.
 * DecodeActionArguments then reads the call's JSON against that declaration's parameter kinds, one
 * DecodeValue per parameter. Problems go through DecodeContext::Fail, which throws, so the lines
 * after a check may rely on it. Objects are not looked up here: their paths are kept, and a
 * reference check is left in the context.
 */
#include "engine/data/ComponentActions.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

namespace engine {

// Built once on first use and kept for the life of the program, so Resolve can hand out a
// reference to it like one to a registered action.
const ActionDecl& ActionRegistry::SetActive() {
    static const ActionDecl action{
        "SetActive", {kActionArgumentKind<bool>}, [](SceneObject& object, const ActionArguments& arguments) {
            // An empty list, such as the one a call with missing arguments decodes to, or a value
            // of another kind leaves the object as it is; the action still returns true.
            const bool* active = arguments.size() == 1 ? std::get_if<bool>(&arguments[0]) : nullptr;
            if (active != nullptr) {
                object.SetActive(*active);
            }
            return true;
        }};
    return action;
}

const ActionDecl& ActionRegistry::Resolve(std::string_view call, DecodeContext& context,
                                          const ComponentType*& type) {
    // The first dot splits the call, so "Door.Open.Fast" asks type "Door" for the action
    // "Open.Fast".
    const size_t dot = call.find('.');
    if (dot == std::string_view::npos) {
        context.Fail("expected \"Type.Action\", found \"" + std::string(call) + "\"");
    }
    const std::string_view typeName = call.substr(0, dot);
    const std::string_view actionName = call.substr(dot + 1);
    // Decided before the asset database is needed, so this call also resolves in a context that
    // has none. The null type tells the caller that the action runs on the object itself.
    if (typeName == "GameObject") {
        type = nullptr;
        if (actionName != "SetActive") {
            context.Fail("objects offer only the action \"SetActive\", not \"" + std::string(actionName) +
                         "\"");
        }
        return SetActive();
    }
    if (context.Assets() == nullptr) {
        context.Fail("cannot call \"" + std::string(call) + "\" here");
    }
    type = context.Assets()->Types().Find(typeName);
    if (type == nullptr) {
        context.Fail("unknown component type \"" + std::string(typeName) + "\"");
    }
    const ActionDecl* action = type->FindAction(actionName);
    if (action == nullptr) {
        context.Fail(std::string(typeName) + " has no action \"" + std::string(actionName) + "\"");
    }
    return *action;
}

namespace {
// A kind without a case of its own falls to the object wording here and to the object branch in
// DecodeValue, so a new kind needs a case in both.
const char* KindName(size_t kind) {
    switch (kind) {
    case kActionArgumentKind<bool>:
        return "true or false";
    case kActionArgumentKind<int32_t>:
        return "a whole number";
    case kActionArgumentKind<float>:
        return "a number";
    case kActionArgumentKind<std::string>:
        return "a string";
    default:
        return "the path of an object";
    }
}

// "(the path of an object, true or false)", for messages that say what an action takes.
std::string Signature(const ActionDecl& action) {
    std::string text = "(";
    for (size_t i = 0; i < action.parameters.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::string(KindName(action.parameters[i]));
    }
    return text + ")";
}

// Each successful call adds exactly one entry to out.values, which keeps values[i] in step with
// parameter i.
void DecodeValue(const Json& json, size_t parameter, size_t kind, bool objectsAllowed, DecodeContext& context,
                 DecodedArguments& out) {
    switch (kind) {
    case kActionArgumentKind<bool>:
        out.values.emplace_back(FieldCodec<bool>::Decode(json, context));
        return;
    case kActionArgumentKind<int32_t>:
        out.values.emplace_back(FieldCodec<int32_t>::Decode(json, context));
        return;
    case kActionArgumentKind<float>:
        out.values.emplace_back(FieldCodec<float>::Decode(json, context));
        return;
    case kActionArgumentKind<std::string>:
        out.values.emplace_back(FieldCodec<std::string>::Decode(json, context));
        return;
    default:
        if (!objectsAllowed) {
            context.Fail("an object cannot be passed here: this call belongs to no file of objects");
        }
        std::string path = FieldCodec<std::string>::Decode(json, context);
        // An empty path becomes ".", the same form FieldCodec<Ref<T>> stores.
        if (path.empty()) {
            path = ".";
        }
        // The target may stand later in the file, so only the check is recorded, together with the
        // current place for its error message.
        context.AddReferenceCheck(path, typeid(SceneObject), "an object");
        out.objectPaths.emplace_back(parameter, std::move(path));
        // The empty entry holds the object's place, so that the values after it keep their
        // positions.
        out.values.emplace_back();
        return;
    }
}
} // namespace

DecodedArguments DecodeActionArguments(const Json& call, const ActionDecl& action, bool objectsAllowed,
                                       DecodeContext& context) {
    DecodedArguments out;
    const size_t count = action.parameters.size();
    const bool hasArg = call.contains("arg");
    const bool hasArgs = call.contains("args");
    if (hasArg && hasArgs) {
        auto key = context.Enter("args");
        context.Fail("give \"arg\" or \"args\", not both");
    }
    if (!hasArg && !hasArgs) {
        // For an action without parameters, giving neither key is the normal form and nothing is
        // missing.
        out.missing = count > 0;
        return out;
    }
    if (count == 0) {
        auto key = context.Enter(hasArg ? "arg" : "args");
        context.Fail("\"" + action.name + "\" takes no argument");
    }
    if (hasArg) {
        auto key = context.Enter("arg");
        if (count > 1) {
            context.Fail("\"" + action.name + "\" takes " + std::to_string(count) + " arguments " +
                         Signature(action) + ": give them as \"args\": [...]");
        }
        DecodeValue(call["arg"], 0, action.parameters[0], objectsAllowed, context, out);
        return out;
    }
    // The scope must stay a named variable: it keeps "args" in the path until the function ends,
    // and each element adds its index, as in /args/1.
    auto key = context.Enter("args");
    const Json& list = call["args"];
    // A single parameter may also come as a list of one. With two parameters, a list of one fails
    // with "takes 2 arguments (...), found 1".
    if (!list.is_array() || list.size() != count) {
        context.Fail("\"" + action.name + "\" takes " + std::to_string(count) + " argument" +
                     (count == 1 ? " " : "s ") + Signature(action) + ", found " +
                     (list.is_array() ? std::to_string(list.size()) : JsonTypeName(list)));
    }
    for (size_t i = 0; i < count; ++i) {
        auto element = context.Enter(i);
        DecodeValue(list[i], i, action.parameters[i], objectsAllowed, context, out);
    }
    return out;
}

} // namespace engine
