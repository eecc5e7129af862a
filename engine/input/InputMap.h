#pragma once

#include "engine/data/Declarations.h"
#include "engine/data/DecodeContext.h"

#include <SDL_scancode.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// The named axes and buttons the game reads, and the keys (by scancode, so that a keyboard layout
// keeps the physical keys), mouse buttons and gamepad controls behind them. Read from input.json:
//
//     {"axes": {"Horizontal": {"positive": ["D", "Right"], "negative": ["A", "Left"],
//                              "gamepadAxis": "leftx", "gamepadPositive": ["dpright"],
//                              "gamepadNegative": ["dpleft"], "deadZone": 0.25}},
//      "buttons": {"Submit": {"keys": ["Return", "Space"], "gamepad": ["a"]},
//                  "Fire": {"mouse": ["left"], "gamepadAxes": ["righttrigger"]}}}
//
// Key names are SDL's scancode names, gamepad names SDL's game-controller names; "invert" turns a
// gamepad axis around (SDL's stick y grows downwards, the game's upwards). "contexts" names where an
// action is read (for instance "menu", "play"): two actions that share a context cannot share a key
// or a pad button. An action without contexts is read everywhere.
struct InputMap {
    static constexpr std::string_view kAssetKind = "input map";
    static constexpr std::string_view kAssetName = "Input";

    struct Axis {
        std::vector<SDL_Scancode> positive;
        std::vector<SDL_Scancode> negative;
        int gamepadAxis = -1;
        bool invert = false;
        std::vector<int> gamepadPositive;
        std::vector<int> gamepadNegative;
        float deadZone = 0.2f;
        std::vector<std::string> contexts;

        static void Declare(RecordFields<Axis>& fields);
    };
    struct Button {
        std::vector<SDL_Scancode> keys;
        std::vector<int> mouse;
        std::vector<int> gamepad;
        std::vector<int> gamepadAxes; // pressed beyond half way, for the triggers
        std::vector<std::string> contexts;

        static void Declare(RecordFields<Button>& fields);
    };

    std::map<std::string, Axis, std::less<>> axes;
    std::map<std::string, Button, std::less<>> buttons;

    // Throws DataError naming the place of an unknown key, control or field.
    static InputMap Decode(const Json& json, DecodeContext& context);

    // Names as input.json writes them, and back; the lookups give -1 for an unknown name.
    static std::string KeyName(SDL_Scancode key);
    static std::string GamepadButtonName(int button);
    static int KeyFromName(std::string_view name);
    static int GamepadButtonFromName(std::string_view name);
    // Two actions with these contexts are read at the same time somewhere.
    static bool ContextsMeet(const std::vector<std::string>& a, const std::vector<std::string>& b);
};

// Load checks for components that name input actions in fields (see ComponentFields::Check): the
// value a file sets for field, when not empty, must be an axis, or a button, of the loaded input map.
// Nothing is checked when the game has no input map.
void CheckInputAxisName(const Json& component, const char* field, DecodeContext& context);
void CheckInputButtonName(const Json& component, const char* field, DecodeContext& context);

// Adds the input map from the first input.json of the database's folders (none without the file).
void LoadInputMap(AssetDatabase& assets);

} // namespace engine
