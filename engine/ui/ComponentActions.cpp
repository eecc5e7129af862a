/*
 * Turns the action calls and arguments of data files into declarations and typed values. Resolve
 * splits a call at its dot and looks up the type and then its action, while DecodeActionArgument
 * reads the JSON value as the kind the action declares. Both rely on Fail not returning, since the
 * code after a failed check would use the bad value.
 */
#include "engine/ui/ComponentActions.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"

namespace engine {

const ActionDecl& ActionRegistry::SetActive() {
    static const ActionDecl action{"SetActive", ActionArgument(false).index(),
                                   [](SceneObject& object, const ActionArgument& argument) {
                                       object.SetActive(std::get<bool>(argument));
                                       return true;
                                   }};
    return action;
}

const ActionDecl& ActionRegistry::Resolve(std::string_view call, DecodeContext& context,
                                          const ComponentType*& type) {
    // The first dot splits the call, so "A.B.C" means type "A" and action "B.C".
    const size_t dot = call.find('.');
    if (dot == std::string_view::npos) {
        context.Fail("expected \"Type.Action\", found \"" + std::string(call) + "\"");
    }
    const std::string_view typeName = call.substr(0, dot);
    const std::string_view actionName = call.substr(dot + 1);
    // Handled before the asset check, so object calls resolve even without an asset database. The
    // null type tells the caller that the action belongs to the object itself.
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

ActionArgument DecodeActionArgument(const Json& json, size_t argumentIndex, DecodeContext& context) {
    // These numbers are positions in the ActionArgument variant, the same index() that SetActive
    // stores, so reordering its alternatives means changing the cases too.
    switch (argumentIndex) {
    case 1:
        return FieldCodec<bool>::Decode(json, context);
    case 2:
        return FieldCodec<int32_t>::Decode(json, context);
    case 3:
        return FieldCodec<float>::Decode(json, context);
    case 4:
        return FieldCodec<std::string>::Decode(json, context);
    default:
        context.Fail("this action takes no argument");
    }
}

} // namespace engine
