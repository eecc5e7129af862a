#include "engine/input/InputMap.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <algorithm>

namespace engine {

namespace {
void CheckKeys(const Json& json, std::initializer_list<std::string_view> allowed, DecodeContext& context) {
    for (const auto& [key, value] : json.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            auto scope = context.Enter(key);
            context.Fail("unknown field \"" + key + "\"");
        }
    }
}

template <class T, class Lookup>
std::vector<T> Names(const Json& json, const char* key, const char* what, Lookup lookup,
                     DecodeContext& context) {
    std::vector<T> result;
    if (!json.contains(key)) {
        return result;
    }
    auto scope = context.Enter(key);
    for (const std::string& name : FieldCodec<std::vector<std::string>>::Decode(json[key], context)) {
        const int value = lookup(name);
        if (value < 0) {
            context.Fail(std::string("unknown ") + what + " \"" + name + "\"");
        }
        result.push_back(static_cast<T>(value));
    }
    return result;
}

int Scancode(const std::string& name) {
    return InputMap::KeyFromName(name);
}
int PadButton(const std::string& name) {
    return InputMap::GamepadButtonFromName(name);
}
int PadAxis(const std::string& name) {
    return SDL_GameControllerGetAxisFromString(name.c_str());
}
int MouseButton(const std::string& name) {
    if (name == "left") {
        return 0;
    }
    if (name == "right") {
        return 1;
    }
    return name == "middle" ? 2 : -1;
}

// Given, the list names at least one context, each by a name: an action without contexts leaves
// "contexts" out.
std::vector<std::string> DecodeContexts(const Json& json, DecodeContext& context) {
    if (!json.contains("contexts")) {
        return {};
    }
    auto scope = context.Enter("contexts");
    auto contexts = FieldCodec<std::vector<std::string>>::Decode(json["contexts"], context);
    if (contexts.empty()) {
        context.Fail("names no context; leave \"contexts\" out for an action read everywhere");
    }
    for (size_t i = 0; i < contexts.size(); ++i) {
        if (contexts[i].empty()) {
            auto element = context.Enter(i);
            context.Fail("a context needs a name, such as \"menu\" or \"play\"");
        }
    }
    return contexts;
}

InputMap::Axis DecodeAxis(const Json& json, DecodeContext& context) {
    if (!json.is_object()) {
        context.Fail("expected an axis object");
    }
    CheckKeys(json,
              {"positive", "negative", "gamepadAxis", "invert", "gamepadPositive", "gamepadNegative",
               "deadZone", "contexts"},
              context);
    InputMap::Axis axis;
    axis.positive = Names<SDL_Scancode>(json, "positive", "key", Scancode, context);
    axis.negative = Names<SDL_Scancode>(json, "negative", "key", Scancode, context);
    axis.gamepadPositive = Names<int>(json, "gamepadPositive", "gamepad button", PadButton, context);
    axis.gamepadNegative = Names<int>(json, "gamepadNegative", "gamepad button", PadButton, context);
    if (json.contains("gamepadAxis")) {
        auto scope = context.Enter("gamepadAxis");
        const auto name = FieldCodec<std::string>::Decode(json["gamepadAxis"], context);
        axis.gamepadAxis = PadAxis(name);
        if (axis.gamepadAxis < 0) {
            context.Fail("unknown gamepad axis \"" + name + "\"");
        }
    }
    if (json.contains("invert")) {
        auto scope = context.Enter("invert");
        axis.invert = FieldCodec<bool>::Decode(json["invert"], context);
    }
    axis.contexts = DecodeContexts(json, context);
    if (json.contains("deadZone")) {
        auto scope = context.Enter("deadZone");
        axis.deadZone = FieldCodec<float>::Decode(json["deadZone"], context);
        if (axis.deadZone < 0.0f || axis.deadZone >= 1.0f) {
            context.Fail("must be at least 0 and below 1");
        }
    }
    return axis;
}

InputMap::Button DecodeButton(const Json& json, DecodeContext& context) {
    if (!json.is_object()) {
        context.Fail("expected a button object");
    }
    CheckKeys(json, {"keys", "mouse", "gamepad", "gamepadAxes", "contexts"}, context);
    InputMap::Button button;
    button.keys = Names<SDL_Scancode>(json, "keys", "key", Scancode, context);
    button.mouse = Names<int>(json, "mouse", "mouse button", MouseButton, context);
    button.gamepad = Names<int>(json, "gamepad", "gamepad button", PadButton, context);
    button.gamepadAxes = Names<int>(json, "gamepadAxes", "gamepad axis", PadAxis, context);
    button.contexts = DecodeContexts(json, context);
    return button;
}
} // namespace

InputMap InputMap::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_object()) {
        context.Fail("expected an object with \"axes\" and \"buttons\"");
    }
    CheckKeys(json, {"axes", "buttons"}, context);
    InputMap map;
    for (const char* section : {"axes", "buttons"}) {
        if (!json.contains(section)) {
            continue;
        }
        auto scope = context.Enter(section);
        if (!json[section].is_object()) {
            context.Fail("expected an object of names");
        }
        for (const auto& [name, value] : json[section].items()) {
            auto entry = context.Enter(name);
            if (section == std::string_view("axes")) {
                map.axes[name] = DecodeAxis(value, context);
            } else {
                map.buttons[name] = DecodeButton(value, context);
            }
        }
    }
    return map;
}

std::string InputMap::KeyName(SDL_Scancode key) {
    return SDL_GetScancodeName(key);
}

std::string InputMap::GamepadButtonName(int button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name != nullptr ? name : "";
}

int InputMap::KeyFromName(std::string_view name) {
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? -1 : code;
}

int InputMap::GamepadButtonFromName(std::string_view name) {
    return SDL_GameControllerGetButtonFromString(std::string(name).c_str());
}

bool InputMap::ContextsMeet(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.empty() || b.empty()) {
        return true;
    }
    return std::any_of(a.begin(), a.end(), [&b](const std::string& context) {
        return std::find(b.begin(), b.end(), context) != b.end();
    });
}

namespace {
template <class Names>
void CheckInputName(const Json& component, const char* field, DecodeContext& context, const char* kind,
                    Names InputMap::*names) {
    const InputMap* map =
        context.Assets() != nullptr ? context.Assets()->Find<InputMap>(InputMap::kAssetName) : nullptr;
    if (map == nullptr || !component.contains(field) || !component[field].is_string()) {
        return;
    }
    const std::string name = component[field].get<std::string>();
    if (!name.empty() && !(map->*names).contains(name)) {
        auto scope = context.Enter(field);
        context.Fail("the input map has no " + std::string(kind) + " named \"" + name + "\"");
    }
}
} // namespace

void CheckInputAxisName(const Json& component, const char* field, DecodeContext& context) {
    CheckInputName(component, field, context, "axis", &InputMap::axes);
}

void CheckInputButtonName(const Json& component, const char* field, DecodeContext& context) {
    CheckInputName(component, field, context, "button", &InputMap::buttons);
}

void LoadInputMap(AssetDatabase& assets) {
    const auto file = assets.FindFile("input.json");
    if (!file) {
        return;
    }
    DecodeContext context(file->string(), &assets);
    assets.AddNamed(std::string(InputMap::kAssetName),
                    std::make_unique<InputMap>(InputMap::Decode(ReadJsonFile(*file), context)), context);
}

} // namespace engine
