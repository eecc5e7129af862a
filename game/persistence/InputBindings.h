#pragma once

#include "engine/input/PadLayout.h"
#include "engine/ui/TextKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct InputMap;
class Preferences;
class World;
} // namespace engine

namespace game {

struct PadButtonNames;

// The player's key and pad-button choices over the defaults of input.json. A slot is what one row of
// the controls page rebinds: a button action ("Fire") or one direction of an axis ("Vertical+",
// "Vertical-"). Rebinding replaces the slot's first key or first pad button and keeps the others
// (W can become I while the arrow keys still move); mouse buttons and sticks are never rebound.
// Only what differs from input.json is stored, one string preference per choice:
//
//     "binding.Fire.key": "Left Ctrl", "binding.Vertical+.pad": "y"
//
// A stored choice naming an unknown slot or key, or one that now clashes, is logged and skipped; it
// stays in the file untouched.
class InputBindings {
public:
    enum class Device { Key, Pad };

    struct Refusal {
        // The slot that already has the key or button.
        std::string takenBy;
    };

    InputBindings() = delete;

    static constexpr std::string_view kPreferencePrefix = "binding.";

    // Every slot of the map that has a key or a pad button, buttons first, in the map's name order.
    static std::vector<std::string> Slots(const engine::InputMap& map);
    // The action a slot belongs to ("Vertical" for "Vertical+").
    static std::string_view ActionOf(std::string_view slot);
    // The slot's first key or pad button; none when it has none (or there is no such slot).
    static std::optional<int> Primary(const engine::InputMap& map, std::string_view slot, Device device);
    // The name of a key or pad button as stored and as input.json writes it.
    static std::string CodeName(Device device, int code);
    // The name shown to the player: a key as keyboards print it ("Enter", "Esc"), a pad button by
    // padNames as a pad of that layout prints it (its database name without them).
    static engine::TextArg Label(Device device, int code, const PadButtonNames* padNames,
                                 engine::PadLayout layout);

    // Makes code the slot's first key or pad button (its default brings back all of the default
    // list), unless another slot read in a context this one is read in already has it: then nothing
    // changes and the refusal says which slot.
    static std::optional<Refusal> Rebind(engine::InputMap& map, const engine::InputMap& defaults,
                                         std::string_view slot, Device device, int code);

    // The defaults with the stored choices applied over them.
    static engine::InputMap Applied(const engine::InputMap& defaults, const engine::Preferences& preferences);
    // Stores the slot's choice when it differs from the default, and forgets it when it does not.
    static void Store(const engine::InputMap& map, const engine::InputMap& defaults, std::string_view slot,
                      Device device, engine::Preferences& preferences);
    // Forgets every stored choice.
    static void ForgetAll(engine::Preferences& preferences);

    // The input map of input.json with the stored choices of the world's preferences, put into the
    // world's input system; nothing without either.
    static void ApplyToWorld(engine::World& world);
    static const engine::InputMap* Defaults(const engine::World& world);
};

} // namespace game
