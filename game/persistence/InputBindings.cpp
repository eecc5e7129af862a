/*
 * Lets the player replace the first key or pad button of an action and keeps that choice between
 * runs. A slot is a button's name, or an axis's name with + or - for one direction, and has a key
 * list and a pad list whose first entry is the primary one. Rebind changes a map after checking
 * for clashes, Store writes the slot's choice to the preferences, and Applied rebuilds a map from
 * the defaults and the stored choices. The default map is never changed; edits go to a copy.
 */
#include "game/persistence/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyLabel.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/persistence/PadButtonNames.h"

#include <algorithm>

namespace game {

namespace {
using engine::InputMap;
using Device = InputBindings::Device;

// The last part of a preference key. PreferenceKey writes it and ReadChoice parses it, so a change
// here makes choices already stored unreadable.
constexpr std::string_view kKeySuffix = "key";
constexpr std::string_view kPadSuffix = "pad";

// The key and pad-button lists behind a slot, and where the slot is read.
template <class Map> struct SlotLists {
    using Keys =
        std::conditional_t<std::is_const_v<Map>, const std::vector<SDL_Scancode>, std::vector<SDL_Scancode>>;
    using Pads = std::conditional_t<std::is_const_v<Map>, const std::vector<int>, std::vector<int>>;
    // These point into the map the slot was looked up in and own nothing. All three are null for
    // an unknown slot, so testing keys is enough.
    Keys* keys = nullptr;
    Pads* pads = nullptr;
    const std::vector<std::string>* contexts = nullptr;
};

// Button names are tried first, then axes. For an axis named Move, "Move+" gives the positive
// lists and "Move-" the negative ones, while "Move" alone gives nothing.
template <class Map> SlotLists<Map> Lists(Map& map, std::string_view slot) {
    if (const auto button = map.buttons.find(slot); button != map.buttons.end()) {
        return {&button->second.keys, &button->second.gamepad, &button->second.contexts};
    }
    // Reading the last character of an empty view is undefined, so this has to come first.
    if (slot.empty()) {
        return {};
    }
    const char direction = slot.back();
    const auto axis = map.axes.find(slot.substr(0, slot.size() - 1));
    if ((direction != '+' && direction != '-') || axis == map.axes.end()) {
        return {};
    }
    auto& found = axis->second;
    if (direction == '+') {
        return {&found.positive, &found.gamepadPositive, &found.contexts};
    }
    return {&found.negative, &found.gamepadNegative, &found.contexts};
}

template <class Lists> bool Holds(const Lists& lists, Device device, int code) {
    if (device == Device::Key) {
        return std::find(lists.keys->begin(), lists.keys->end(), static_cast<SDL_Scancode>(code)) !=
               lists.keys->end();
    }
    return std::find(lists.pads->begin(), lists.pads->end(), code) != lists.pads->end();
}

// Another slot, read where this one is read, that already has the code.
std::optional<std::string> Clash(const InputMap& map, std::string_view slot, Device device, int code) {
    // The slot must exist in the map, because its contexts are dereferenced below. Rebind and
    // ReadChoice make sure of that before a code gets here.
    const SlotLists<const InputMap> own = Lists(map, slot);
    for (const std::string& other : InputBindings::Slots(map)) {
        const SlotLists<const InputMap> lists = Lists(map, other);
        // Two slots whose contexts do not meet may share a code.
        if (other != slot && InputMap::ContextsMeet(*own.contexts, *lists.contexts) &&
            Holds(lists, device, code)) {
            return other;
        }
    }
    return std::nullopt;
}

// Replaces the first entry and keeps the alternatives, without duplicates. Choosing X in [W, Up]
// gives [X, Up]; choosing Up gives [Up], since its old place is removed before it goes in front.
// An empty list just gets the code.
template <class T> void MakeFirst(std::vector<T>& list, T code) {
    if (!list.empty()) {
        list.erase(list.begin());
    }
    std::erase(list, code);
    list.insert(list.begin(), code);
}

void SetPrimary(InputMap& map, std::string_view slot, Device device, int code) {
    const SlotLists<InputMap> lists = Lists(map, slot);
    if (device == Device::Key) {
        MakeFirst(*lists.keys, static_cast<SDL_Scancode>(code));
    } else {
        MakeFirst(*lists.pads, code);
    }
}

// Copies the whole default list for one device, which also brings back alternatives MakeFirst
// removed: [W, Up] that had become [Up] is [W, Up] again. The slot must exist in both maps.
void RestoreDefault(InputMap& map, const InputMap& defaults, std::string_view slot, Device device) {
    const SlotLists<InputMap> lists = Lists(map, slot);
    const SlotLists<const InputMap> original = Lists(defaults, slot);
    if (device == Device::Key) {
        *lists.keys = *original.keys;
    } else {
        *lists.pads = *original.pads;
    }
}

// The slot Move+ with a key gives the prefix followed by "Move+.key".
std::string PreferenceKey(std::string_view slot, Device device) {
    return std::string(InputBindings::kPreferencePrefix) + std::string(slot) + "." +
           std::string(device == Device::Key ? kKeySuffix : kPadSuffix);
}

// One parsed preference. Applied keeps these after putting them into the map, so that it can take
// a clashing one back and name its preference in the log.
struct StoredChoice {
    std::string preference;
    std::string slot;
    Device device = Device::Key;
    int code = -1;
};

// The stored choice of one preference, or why it cannot be used.
std::optional<StoredChoice> ReadChoice(const InputMap& defaults, const engine::Preferences& preferences,
                                       const std::string& preference, std::string& problem) {
    const std::string_view rest =
        std::string_view(preference).substr(InputBindings::kPreferencePrefix.size());
    // The last dot is the separator, so a slot name may contain dots itself: "Fire.Alt.key" is the
    // slot "Fire.Alt". Without a dot the slot is empty and the whole rest is taken as the suffix.
    const size_t dot = rest.rfind('.');
    StoredChoice choice{preference, std::string(rest.substr(0, dot == std::string_view::npos ? 0 : dot))};
    const std::string_view suffix = dot == std::string_view::npos ? rest : rest.substr(dot + 1);
    if (suffix != kKeySuffix && suffix != kPadSuffix) {
        problem = "it names neither a key nor a pad button (\"" + std::string(suffix) + "\")";
        return std::nullopt;
    }
    choice.device = suffix == kKeySuffix ? Device::Key : Device::Pad;
    const auto slots = InputBindings::Slots(defaults);
    // Also guards the later steps: SetPrimary and Clash dereference the slot's lists, which are
    // null for an unknown slot.
    if (std::find(slots.begin(), slots.end(), choice.slot) == slots.end()) {
        problem = "the game has no action \"" + choice.slot + "\"";
        return std::nullopt;
    }
    const std::optional<std::string> stored = preferences.GetString(preference);
    const char* what = choice.device == Device::Key ? "key" : "pad button";
    if (!stored) {
        problem = std::string("it holds a number, not the name of a ") + what + " (such as \"" +
                  (choice.device == Device::Key ? "Space" : "a") + "\")";
        return std::nullopt;
    }
    const std::string& name = *stored;
    choice.code =
        choice.device == Device::Key ? InputMap::KeyFromName(name) : InputMap::GamepadButtonFromName(name);
    if (choice.code < 0) {
        problem = std::string("there is no ") + what + " named \"" + name + "\"";
        return std::nullopt;
    }
    return choice;
}
} // namespace

// A slot with neither keys nor pad buttons is left out, so it cannot clash or take a stored
// choice. An axis gives up to two slots, one for each direction that has bindings.
std::vector<std::string> InputBindings::Slots(const InputMap& map) {
    std::vector<std::string> slots;
    for (const auto& [name, button] : map.buttons) {
        if (!button.keys.empty() || !button.gamepad.empty()) {
            slots.push_back(name);
        }
    }
    for (const auto& [name, axis] : map.axes) {
        if (!axis.positive.empty() || !axis.gamepadPositive.empty()) {
            slots.push_back(name + "+");
        }
        if (!axis.negative.empty() || !axis.gamepadNegative.empty()) {
            slots.push_back(name + "-");
        }
    }
    return slots;
}

// Turns "Move+" into "Move" and leaves a name without a sign as it is. The result views the
// caller's characters and must not outlive them.
std::string_view InputBindings::ActionOf(std::string_view slot) {
    if (!slot.empty() && (slot.back() == '+' || slot.back() == '-')) {
        slot.remove_suffix(1);
    }
    return slot;
}

// None means either an unknown slot or an empty list for this device.
std::optional<int> InputBindings::Primary(const InputMap& map, std::string_view slot, Device device) {
    const SlotLists<const InputMap> lists = Lists(map, slot);
    if (lists.keys == nullptr) {
        return std::nullopt;
    }
    if (device == Device::Key) {
        return lists.keys->empty() ? std::nullopt : std::optional<int>(lists.keys->front());
    }
    return lists.pads->empty() ? std::nullopt : std::optional<int>(lists.pads->front());
}

// The form that is stored: ReadChoice turns it back into a code. Text for the player comes from
// Label instead.
std::string InputBindings::CodeName(Device device, int code) {
    return device == Device::Key ? InputMap::KeyName(static_cast<SDL_Scancode>(code))
                                 : InputMap::GamepadButtonName(code);
}

engine::TextArg InputBindings::Label(Device device, int code, const PadButtonNames* padNames,
                                     engine::PadLayout layout) {
    if (device == Device::Key) {
        return engine::KeyLabel(static_cast<SDL_Scancode>(code));
    }
    const std::string name = InputMap::GamepadButtonName(code);
    // Without a name table the button's plain name is shown, and the layout has no effect.
    return padNames != nullptr ? padNames->Label(name, layout) : engine::TextArg(name);
}

// Returns none on success. An unknown slot gives an empty refusal and a clash gives one with the
// other slot's name; in both cases the map is unchanged. Nothing is stored here, so the caller
// follows up with Store.
std::optional<InputBindings::Refusal> InputBindings::Rebind(InputMap& map, const InputMap& defaults,
                                                            std::string_view slot, Device device, int code) {
    if (Lists(map, slot).keys == nullptr) {
        return Refusal{};
    }
    if (auto other = Clash(map, slot, device, code)) {
        return Refusal{std::move(*other)};
    }
    if (Primary(defaults, slot, device) == code) {
        // Back to the default: the whole default list returns, as it will after a restart.
        RestoreDefault(map, defaults, slot, device);
    } else {
        SetPrimary(map, slot, device, code);
    }
    return std::nullopt;
}

// Starts from the defaults each time, so the result depends only on them and the store. A choice
// that cannot be read is logged and skipped, and its slot keeps the default.
InputMap InputBindings::Applied(const InputMap& defaults, const engine::Preferences& preferences) {
    InputMap map = defaults;
    std::vector<StoredChoice> choices;
    for (const std::string& preference : preferences.KeysStartingWith(kPreferencePrefix)) {
        std::string problem;
        if (auto choice = ReadChoice(defaults, preferences, preference, problem)) {
            SetPrimary(map, choice->slot, choice->device, choice->code);
            choices.push_back(std::move(*choice));
        } else {
            engine::Log::Error("Stored binding \"{}\" ignored: {}", preference, problem);
        }
    }
    // All choices go in at once, so that swapped keys (W down, S up) work; a choice that then shares
    // its key with another action is taken back, one at a time until none does.
    for (auto clashing = choices.begin(); clashing != choices.end();) {
        if (auto other = Clash(map, clashing->slot, clashing->device, clashing->code)) {
            engine::Log::Error("Stored binding \"{}\" ignored: {} is already used by \"{}\"",
                               clashing->preference, CodeName(clashing->device, clashing->code), *other);
            RestoreDefault(map, defaults, clashing->slot, clashing->device);
            choices.erase(clashing);
            // Starts over, because a restored default can clash with a choice already checked. Say
            // Up is W, Down is S and Fire is Space by default, all read together, and the store
            // has Up on S and Down on Space. Up passes at first; Down clashes with Fire and
            // returns to S; now Up clashes with Down and returns to W. Each restart removes one
            // choice, so the loop ends.
            clashing = choices.begin();
        } else {
            ++clashing;
        }
    }
    return map;
}

void InputBindings::Store(const InputMap& map, const InputMap& defaults, std::string_view slot, Device device,
                          engine::Preferences& preferences) {
    const std::string key = PreferenceKey(slot, device);
    const std::optional<int> chosen = Primary(map, slot, device);
    // Only a choice that differs from the default is kept, so going back to the default removes
    // the entry. Flush is not called here.
    if (!chosen || chosen == Primary(defaults, slot, device)) {
        preferences.DeleteKey(key);
    } else {
        preferences.SetString(key, CodeName(device, *chosen));
    }
}

// Removes stored choices for every slot and device, including unreadable ones. A map in use stays
// as it is until ApplyToWorld builds a new one.
void InputBindings::ForgetAll(engine::Preferences& preferences) {
    for (const std::string& key : preferences.KeysStartingWith(kPreferencePrefix)) {
        preferences.DeleteKey(key);
    }
}

const InputMap* InputBindings::Defaults(const engine::World& world) {
    return world.HasAssets() ? world.Assets().Find<InputMap>(InputMap::kAssetName) : nullptr;
}

// Does nothing unless the world has a default map, an input system and an application. The new map
// comes from the store and not from the one in use, so a rebind must go through Store first or it
// is lost.
void InputBindings::ApplyToWorld(engine::World& world) {
    const InputMap* defaults = Defaults(world);
    engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    if (defaults == nullptr || input == nullptr || !world.HasApplication()) {
        return;
    }
    input->SetMap(Applied(*defaults, world.App().Prefs()));
}

} // namespace game
