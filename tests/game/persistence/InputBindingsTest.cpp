/*
 * Checks how players' key and pad choices are accepted, stored and applied again. A slot is a
 * button's name, or an axis name ending in + or -. The path under test runs from Rebind, which
 * changes a map or refuses with the slot that holds the code, through Store, which writes a choice
 * to the preferences, to Applied, which builds a map from the defaults and those preferences. The
 * tests start from the game's own input map, so their expected names depend on that asset.
 */
#include "game/persistence/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputMap.h"
#include "engine/platform/Preferences.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestName.h"

#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

namespace {

using game::InputBindings;
using Device = InputBindings::Device;
using testing_support::TempDir;

// The game's own input.json.
const engine::InputMap& Defaults() {
    // Static, so the game and the map it owns outlive each test that holds the returned reference.
    // Tests that rebind work on a copy, which keeps the shared defaults unchanged.
    static testing_support::TestGame game;
    return *game.Assets().Find<engine::InputMap>(engine::InputMap::kAssetName);
}

int Code(Device device, const char* name) {
    return device == Device::Key ? engine::InputMap::KeyFromName(name)
                                 : engine::InputMap::GamepadButtonFromName(name);
}

// The names of a slot's keys or pad buttons, in order.
std::vector<std::string> Names(const engine::InputMap& map, std::string_view slot, Device device) {
    std::vector<std::string> names;
    // Generic because keys and pad buttons are held in lists of different types; both are turned
    // into int for CodeName.
    const auto add = [&](const auto& codes) {
        for (const auto code : codes) {
            names.push_back(InputBindings::CodeName(device, static_cast<int>(code)));
        }
    };
    if (const auto button = map.buttons.find(slot); button != map.buttons.end()) {
        device == Device::Key ? add(button->second.keys) : add(button->second.gamepad);
        return names;
    }
    // The slot must name an existing button or axis, as the result of find is used without a
    // check. Vertical+, for example, is looked up as the axis Vertical.
    const engine::InputMap::Axis& axis = map.axes.find(InputBindings::ActionOf(slot))->second;
    if (slot.back() == '+') {
        device == Device::Key ? add(axis.positive) : add(axis.gamepadPositive);
    } else {
        device == Device::Key ? add(axis.negative) : add(axis.gamepadNegative);
    }
    return names;
}

struct Choice {
    const char* slot;
    Device device;
    const char* name;
    // What the preferences hold afterwards; empty when nothing (the default again).
    const char* stored;
    // The slot's keys or pad buttons after a restart.
    std::vector<const char*> after;
};

class StoredBinding : public testing::TestWithParam<Choice> {};

TEST_P(StoredBinding, SurvivesARestartAndOnlyAChangeIsStored) {
    const Choice& choice = GetParam();
    TempDir dir;
    {
        engine::Preferences preferences(dir / "preferences.json");
        engine::InputMap map = Defaults();
        // Rebind returns a refusal, so an empty result means the choice was accepted.
        ASSERT_FALSE(InputBindings::Rebind(map, Defaults(), choice.slot, choice.device,
                                           Code(choice.device, choice.name)));
        InputBindings::Store(map, Defaults(), choice.slot, choice.device, preferences);
        // The second Preferences reads the file, so the choice has to be written out before it is
        // opened.
        ASSERT_TRUE(preferences.Flush());
    }
    const engine::Preferences restarted(dir / "preferences.json");
    const auto keys = restarted.KeysStartingWith(InputBindings::kPreferencePrefix);
    if (std::string_view(choice.stored).empty()) {
        EXPECT_TRUE(keys.empty()) << keys.front();
    } else {
        // Exactly one key: storing a choice must not write the bindings that were left at their
        // defaults.
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(restarted.GetString(keys[0]), choice.stored);
    }
    const engine::InputMap applied = InputBindings::Applied(Defaults(), restarted);
    const std::vector<std::string> names = Names(applied, choice.slot, choice.device);
    EXPECT_EQ(names, std::vector<std::string>(choice.after.begin(), choice.after.end()));
}

INSTANTIATE_TEST_SUITE_P(Choices, StoredBinding,
                         testing::Values(Choice{"Fire", Device::Key, "Left Ctrl", "Left Ctrl", {"Left Ctrl"}},
                                         Choice{"Vertical+", Device::Key, "I", "I", {"I", "Up"}},
                                         Choice{"Vertical+", Device::Key, "Up", "Up", {"Up"}},
                                         Choice{"Vertical+", Device::Key, "W", "", {"W", "Up"}},
                                         Choice{"Cancel", Device::Pad, "back", "back", {"back", "start"}},
                                         Choice{"Horizontal-", Device::Pad, "x", "x", {"x"}},
                                         Choice{"Fire", Device::Key, "Return", "Return", {"Return"}}),
                         [](const auto& tested) {
                             // Slots and key names contain signs and spaces, which GoogleTest does
                             // not accept in a test name.
                             return testing_support::TestName(std::string(tested.param.slot) + " " +
                                                              tested.param.name);
                         });

struct Clash {
    const char* slot;
    Device device;
    const char* name;
    // The slot that has it already; empty when the choice is taken.
    const char* takenBy;
};

class BindingClash : public testing::TestWithParam<Clash> {};

// A free choice has to become the slot's primary code. A taken one has to name the slot that holds
// it and leave the map as it was.
TEST_P(BindingClash, IsRefusedOnlyWhereBothActionsAreRead) {
    const Clash& clash = GetParam();
    engine::InputMap map = Defaults();
    const auto refusal =
        InputBindings::Rebind(map, Defaults(), clash.slot, clash.device, Code(clash.device, clash.name));
    if (std::string_view(clash.takenBy).empty()) {
        EXPECT_FALSE(refusal);
        EXPECT_EQ(InputBindings::Primary(map, clash.slot, clash.device), Code(clash.device, clash.name));
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->takenBy, clash.takenBy);
    EXPECT_EQ(InputBindings::Primary(map, clash.slot, clash.device),
              InputBindings::Primary(Defaults(), clash.slot, clash.device))
        << "a refused choice changes nothing";
}

// S and Down are both refused for Vertical+, so a slot's second key blocks others just as its
// first does. Escape and H show that a clash between HideHint and Cancel is found from either
// side.
INSTANTIATE_TEST_SUITE_P(Cases, BindingClash,
                         testing::Values(Clash{"Vertical+", Device::Key, "S", "Vertical-"},
                                         Clash{"Vertical+", Device::Key, "Down", "Vertical-"},
                                         Clash{"Submit", Device::Key, "W", "Vertical+"},
                                         Clash{"HideHint", Device::Key, "Escape", "Cancel"},
                                         Clash{"Cancel", Device::Key, "H", "HideHint"},
                                         Clash{"Fire", Device::Pad, "y", "HideHint"},
                                         Clash{"Horizontal+", Device::Pad, "a", "Submit"},
                                         // Fire is read in play, Submit in the menus.
                                         Clash{"Fire", Device::Key, "Space", ""},
                                         Clash{"Submit", Device::Pad, "y", ""},
                                         // A slot's own second key.
                                         Clash{"Horizontal-", Device::Key, "Left", ""}),
                         [](const auto& tested) {
                             return testing_support::TestName(std::string(tested.param.slot) + " " +
                                                              tested.param.name);
                         });

// Taken one at a time against the defaults, S for Vertical+ would clash with Vertical-, which
// still has S until its own entry is read. Stored bindings therefore have to be judged by the
// result of all of them together.
TEST(StoredBindings, SwappedKeysBothHold) {
    engine::Preferences preferences;
    preferences.SetString("binding.Vertical+.key", "S");
    preferences.SetString("binding.Vertical-.key", "W");
    const engine::InputMap map = InputBindings::Applied(Defaults(), preferences);
    EXPECT_EQ(InputBindings::Primary(map, "Vertical+", Device::Key), SDL_SCANCODE_S);
    EXPECT_EQ(InputBindings::Primary(map, "Vertical-", Device::Key), SDL_SCANCODE_W);
}

TEST(StoredBindings, BadOnesAreLoggedAndIgnoredAndTheFileIsKept) {
    TempDir dir;
    // Five entries are wrong in different ways: an unknown action, an unknown key name, an unknown
    // device, a number in place of a name, and a key that another slot uses. The Cancel entry is
    // valid, and sfxVolume is no binding at all.
    const std::string text = R"({
  "binding.Jump.key": "Space",
  "binding.Fire.key": "No Such Key",
  "binding.Fire.paddle": "a",
  "binding.HideHint.pad": 3,
  "binding.Submit.key": "W",
  "binding.Cancel.pad": "back",
  "sfxVolume": 0.5
}
)";
    dir.Write("preferences.json", text);
    // Starts before the file is opened, so messages from both loading and applying are counted.
    engine::LogCapture capture;
    engine::Preferences preferences(dir / "preferences.json");
    const engine::InputMap map = InputBindings::Applied(Defaults(), preferences);

    EXPECT_TRUE(capture.ContainsError("\"binding.Jump.key\" ignored: the game has no action \"Jump\""));
    EXPECT_TRUE(capture.ContainsError("\"binding.Fire.key\" ignored: there is no key named \"No Such Key\""));
    EXPECT_TRUE(capture.ContainsError("\"binding.Fire.paddle\" ignored"));
    EXPECT_TRUE(capture.ContainsError(
        "\"binding.HideHint.pad\" ignored: it holds a number, not the name of a pad button (such as \"a\")"));
    EXPECT_TRUE(capture.ContainsError("\"binding.Submit.key\" ignored: W is already used by \"Vertical+\""));
    // An exact count, so neither the valid Cancel entry nor sfxVolume may log an error.
    EXPECT_EQ(capture.Errors().size(), 5u);
    EXPECT_EQ(InputBindings::Primary(map, "Cancel", Device::Pad), SDL_CONTROLLER_BUTTON_BACK)
        << "the good one holds";
    // Both devices are compared, as a bad entry for one must not disturb the other. Fire, for
    // instance, has a bad key entry and must keep its default pad button too.
    for (const char* slot : {"Fire", "HideHint", "Submit"}) {
        for (Device device : {Device::Key, Device::Pad}) {
            EXPECT_EQ(InputBindings::Primary(map, slot, device),
                      InputBindings::Primary(Defaults(), slot, device))
                << slot;
        }
    }
    // Compared as text, so even a rewrite that kept the values but changed the layout would fail.
    // The bad entries stay in the file for the player to correct.
    EXPECT_EQ(engine::ReadTextFile(dir / "preferences.json"), text) << "the file is left as it was";
}

} // namespace
