#pragma once

#include "engine/data/DecodeContext.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"

#include <string_view>

namespace engine {

// Calls written in data files ("Type.Action"), resolved against the registered types when the file
// loads, so that a call naming an unknown type or action is a load error at its place in the file.
// Types declare their actions with DeclareActions (ComponentActions, beside ComponentFields).
class ActionRegistry {
public:
    // Decodes "Type.Action" against the registry; fails naming what is unknown. For "GameObject" the
    // type is none.
    static const ActionDecl& Resolve(std::string_view call, DecodeContext& context,
                                     const ComponentType*& type);
    static const ActionDecl& SetActive();
};

// Decodes an action argument written in a data file for an action that takes argumentIndex.
ActionArgument DecodeActionArgument(const Json& json, size_t argumentIndex, DecodeContext& context);

} // namespace engine
