#pragma once

#include "engine/data/Declarations.h"
#include "engine/data/TypeRegistry.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The arguments a call written in a data file gives its action. An action of one parameter takes
// "arg": value, one of several "args": [value, ...], one value per parameter in order. A string, a
// number or true/false is the value itself; an object is the path of an object of the same file,
// resolved per instance: its place in values stays empty and the path goes to objectPaths.
struct DecodedArguments {
    ActionArguments values;
    std::vector<std::pair<size_t, std::string>> objectPaths; // (parameter, path)
    // The call gave no "arg" or "args" for an action with parameters (an event may supply its value).
    bool missing = false;
};
// Reads the "arg" or "args" key of a call's JSON object for action; failing through the context for
// a wrong count or kind of value. An object parameter fails unless objectsAllowed (calls that belong
// to no file of objects, such as animation events, cannot name one).
DecodedArguments DecodeActionArguments(const Json& call, const ActionDecl& action, bool objectsAllowed,
                                       DecodeContext& context);

} // namespace engine
