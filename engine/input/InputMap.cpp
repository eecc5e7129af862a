/*
 * Turns the JSON of input.json into an InputMap and translates between control names and SDL's
 * numbers. Codecs look up each name while the fields decode, so a finished map holds only numbers
 * for its keys, buttons and axes, and an unknown name fails at its place in the file. LoadInputMap
 * puts the decoded map in the asset database under a fixed name, and the two name checks at the
 * end find it there when component data is validated. The map therefore has to be loaded before
 * those components are decoded.
 */
#include "engine/input/InputMap.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <algorithm>

namespace engine {

namespace {
// NamesCodec takes its lookup as a template argument of type int (*)(const std::string&), so this
// wrapper adapts KeyFromName, which takes a string_view.
int Scancode(const std::string& name) {
    return InputMap::KeyFromName(name);
}
int PadButton(const std::string& name) {
    return InputMap::GamepadButtonFromName(name);
}
// SDL returns its invalid axis, -1, for a name it does not know, which fits the codecs' test for a
// negative number.
int PadAxis(const std::string& name) {
    return SDL_GameControllerGetAxisFromString(name.c_str());
}
// The numbers are those InputEvent uses for mouse button codes, so they must change together.
int MouseButton(const std::string& name) {
    if (name == "left") {
        return 0;
    }
    if (name == "right") {
        return 1;
    }
    return name == "middle" ? 2 : -1;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kKey[] = "key";
constexpr char kPadButton[] = "gamepad button";
constexpr char kPadAxis[] = "gamepad axis";
constexpr char kMouseButton[] = "mouse button";

// A list of controls by name, each looked up as a number (-1 for an unknown name).
template <class T, int (*Lookup)(const std::string&), const char* What>
struct NamesCodec : ValueCodec<std::vector<T>> {
    // With the mouse button lookup, ["left", "middle"] becomes {0, 2}, while "centre" gives -1 and
    // fails with the name in the message. An empty list decodes to an empty vector.
    static std::vector<T> Decode(const Json& json, DecodeContext& context) {
        std::vector<T> result;
        for (const std::string& name : FieldCodec<std::vector<std::string>>::Decode(json, context)) {
            const int value = Lookup(name);
            if (value < 0) {
                context.Fail(std::string("unknown ") + What + " \"" + name + "\"");
            }
            result.push_back(static_cast<T>(value));
        }
        return result;
    }
};
using KeysCodec = NamesCodec<SDL_Scancode, Scancode, kKey>;
using PadButtonsCodec = NamesCodec<int, PadButton, kPadButton>;

struct PadAxisCodec : ValueCodec<int> {
    static int Decode(const Json& json, DecodeContext& context) {
        const auto name = FieldCodec<std::string>::Decode(json, context);
        const int axis = PadAxis(name);
        if (axis < 0) {
            context.Fail("unknown gamepad axis \"" + name + "\"");
        }
        return axis;
    }
};

// Given, the list names at least one context, each by a name: an action without contexts leaves
// "contexts" out.
struct ContextsCodec : ValueCodec<std::vector<std::string>> {
    static std::vector<std::string> Decode(const Json& json, DecodeContext& context) {
        auto contexts = FieldCodec<std::vector<std::string>>::Decode(json, context);
        if (contexts.empty()) {
            context.Fail("names no context; leave \"contexts\" out for an action read everywhere");
        }
        for (size_t i = 0; i < contexts.size(); ++i) {
            if (contexts[i].empty()) {
                // Entering the index makes the failure point at the empty element rather than at
                // the whole list.
                auto element = context.Enter(i);
                context.Fail("a context needs a name, such as \"menu\" or \"play\"");
            }
        }
        return contexts;
    }
};

// An empty string means the value is good: 0 and 0.99 pass, 1 does not. NaN fails both comparisons
// and is refused too.
std::string DeadZoneRange(const float& deadZone) {
    return deadZone >= 0.0f && deadZone < 1.0f ? std::string() : "must be at least 0 and below 1";
}

// The file's form: axes and buttons by name.
struct InputMapFile {
    std::map<std::string, InputMap::Axis, std::less<>> axes;
    std::map<std::string, InputMap::Button, std::less<>> buttons;

    static void Declare(RecordFields<InputMapFile>& fields) {
        fields.Field("axes", &InputMapFile::axes).Field("buttons", &InputMapFile::buttons);
    }
};
} // namespace

void InputMap::Axis::Declare(RecordFields<Axis>& fields) {
    fields.Field<KeysCodec>("positive", &Axis::positive)
        .Field<KeysCodec>("negative", &Axis::negative)
        .Field<PadAxisCodec>("gamepadAxis", &Axis::gamepadAxis)
        .Field("invert", &Axis::invert)
        .Field<PadButtonsCodec>("gamepadPositive", &Axis::gamepadPositive)
        .Field<PadButtonsCodec>("gamepadNegative", &Axis::gamepadNegative)
        .Field("deadZone", &Axis::deadZone, DeadZoneRange)
        .Field<ContextsCodec>("contexts", &Axis::contexts);
}

void InputMap::Button::Declare(RecordFields<Button>& fields) {
    fields.Field<KeysCodec>("keys", &Button::keys)
        .Field<NamesCodec<int, MouseButton, kMouseButton>>("mouse", &Button::mouse)
        .Field<PadButtonsCodec>("gamepad", &Button::gamepad)
        .Field<NamesCodec<int, PadAxis, kPadAxis>>("gamepadAxes", &Button::gamepadAxes)
        .Field<ContextsCodec>("contexts", &Button::contexts);
}

InputMap InputMap::Decode(const Json& json, DecodeContext& context) {
    // Decoding goes through InputMapFile, which declares the two top-level fields; the maps are
    // then moved over, not copied.
    InputMapFile file = FieldCodec<InputMapFile>::Decode(json, context);
    InputMap map;
    map.axes = std::move(file.axes);
    map.buttons = std::move(file.buttons);
    return map;
}

std::string InputMap::KeyName(SDL_Scancode key) {
    return SDL_GetScancodeName(key);
}

std::string InputMap::GamepadButtonName(int button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    // SDL gives null for a button it has no name for, and a std::string must not be built from
    // null.
    return name != nullptr ? name : "";
}

int InputMap::KeyFromName(std::string_view name) {
    // The copy supplies the terminating null that SDL needs and a string_view does not promise.
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    // SDL's unknown scancode is 0, which would pass the codecs' test for a negative number, so it
    // is turned into -1.
    return code == SDL_SCANCODE_UNKNOWN ? -1 : code;
}

int InputMap::GamepadButtonFromName(std::string_view name) {
    return SDL_GameControllerGetButtonFromString(std::string(name).c_str());
}

bool InputMap::ContextsMeet(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // No contexts means read everywhere, so such an action meets any other. Otherwise one shared
    // name is enough: {"menu", "play"} meets {"play"}, but {"menu"} does not.
    if (a.empty() || b.empty()) {
        return true;
    }
    return std::any_of(a.begin(), a.end(), [&b](const std::string& context) {
        return std::find(b.begin(), b.end(), context) != b.end();
    });
}

namespace {
// Axes and buttons are maps of different types, so the member pointer selects which one is
// searched and the template fits both.
template <class Names>
void CheckInputName(const Json& component, const char* field, DecodeContext& context, const char* kind,
                    Names InputMap::*names) {
    const InputMap* map =
        context.Assets() != nullptr ? context.Assets()->Find<InputMap>(InputMap::kAssetName) : nullptr;
    // Without a loaded map, or when the field is absent or not a string, there is nothing to
    // compare and the check passes.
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
    // No map is added without the file, and CheckInputName then accepts every name.
    if (!file) {
        return;
    }
    DecodeContext context(file->string(), &assets);
    // Decoding finishes before AddNamed is called, so a file that throws adds no map.
    assets.AddNamed(std::string(InputMap::kAssetName),
                    std::make_unique<InputMap>(InputMap::Decode(ReadJsonFile(*file), context)), context);
}

} // namespace engine
