/*
 * Checks the page that rebinds keys and pad buttons, from the click on a row to the label, the
 * message, the stored preference and the axis the game reads. A click on a cell starts a capture,
 * and the next suitable press either answers it, is refused or cancels it. Much of the care goes
 * into that one press: it must not also act on the menu behind the page. The last test leaves the
 * simulated input for SDL's own virtual pads, to check the button names for different makers.
 */
#include "game/ui/ControlsMenu.h"

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Presentation.h"
#include "game/ui/ControlsRow.h"
#include "tests/support/EnvScope.h"
#include "tests/support/TitleScene.h"
#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Device = game::InputBindings::Device;

class ControlsPage : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the page
    // being open.
    void SetUp() override {
        title.Click("TitleMenu/Buttons/Settings");
        title.Click("SettingsMenu/Panel/Controls");
        ASSERT_TRUE(title.Find("ControlsMenu").IsActiveSelf());
    }
    game::ControlsMenu& Page() { return title.Get<game::ControlsMenu>("ControlsMenu"); }
    std::string Text(const std::string& path) {
        return title.Get<engine::Text>("ControlsMenu/" + path).m_text;
    }
    // A slot is a row's name in the scene, such as "Vertical+": an axis with its direction, or an
    // action alone. The same name stands in the preference key, "binding.Vertical+.key".
    std::string KeyOf(const std::string& slot) { return Text("Panel/Rows/" + slot + "/Key/Label"); }
    std::string PadOf(const std::string& slot) { return Text("Panel/Rows/" + slot + "/Pad/Label"); }
    std::string Message() { return Text("Panel/Message"); }
    const engine::InputSystem& Input() { return *title.World().GetSystem<engine::InputSystem>(); }
    // Builds new Preferences from the file on every call, so a test sees what has been stored by
    // then, not what the running game remembers.
    engine::Preferences Stored() { return engine::Preferences(title.Game().Game().App().Prefs().File()); }

    testing_support::TitleScene title;
};

TEST_F(ControlsPage, ListsEveryBoundActionWithItsKeyAndPadButton) {
    ASSERT_EQ(Page().Rows().size(), 8u);
    EXPECT_EQ(Page().Rows().front()->Slot(), "Vertical+");
    EXPECT_EQ(Text("Panel/Rows/Vertical+/Label"), "Move up");
    EXPECT_EQ(KeyOf("Vertical+"), "W");
    EXPECT_EQ(PadOf("Vertical+"), "D-pad up");
    EXPECT_EQ(KeyOf("Fire"), "-") << "the mouse fires; no key yet";
    EXPECT_EQ(PadOf("Fire"), "RB");
    EXPECT_EQ(title.SelectedName(), "Key") << "the page opens on its first row";
}

TEST_F(ControlsPage, AClickedRowTakesTheNextKeyAndKeepsItAfterARestart) {
    title.Click("ControlsMenu/Panel/Rows/Vertical+/Key");
    EXPECT_TRUE(Page().Capturing());
    EXPECT_EQ(Message(), "Press a key for Move up (Esc or B cancels)");
    title.Press(SDL_SCANCODE_I);
    EXPECT_FALSE(Page().Capturing());
    EXPECT_EQ(KeyOf("Vertical+"), "I");
    EXPECT_EQ(Message(), "Move up: I");
    EXPECT_EQ(Stored().GetString("binding.Vertical+.key"), "I") << "stored at once";

    // The key is held for a frame, so that the axis is read while it is down, and then let go.
    title.Input().KeyDown(SDL_SCANCODE_I);
    title.Game().Frames(1);
    EXPECT_EQ(Input().GetAxisRaw("Vertical"), 1.0f) << "I moves up now";
    title.Input().KeyUp(SDL_SCANCODE_I);
    title.Game().Frames(1);
}

// A refused key changes nothing: the label keeps its dash and no preference is written. F12 is
// refused as well, with a message of its own, since it belongs to screenshots.
TEST_F(ControlsPage, AKeyAnotherActionUsesIsRefusedWithItsName) {
    title.Click("ControlsMenu/Panel/Rows/Fire/Key");
    title.Press(SDL_SCANCODE_W);
    EXPECT_EQ(Message(), "W is already used by Move up");
    EXPECT_EQ(KeyOf("Fire"), "-");
    EXPECT_FALSE(Stored().HasKey("binding.Fire.key"));
    title.Click("ControlsMenu/Panel/Rows/Fire/Key");
    title.Press(SDL_SCANCODE_F12);
    EXPECT_EQ(Message(), "F12 is kept for screenshots");
}

TEST_F(ControlsPage, EscapeCancelsTheCaptureWithoutLeavingThePage) {
    // The Cancel row is the hard case, because Escape is the very key bound to it. During a
    // capture Escape still cancels instead of answering, and that press must not also take the
    // player back.
    title.Click("ControlsMenu/Panel/Rows/Cancel/Key");
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Page().Capturing());
    EXPECT_TRUE(title.Find("ControlsMenu").IsActiveSelf());
    EXPECT_EQ(KeyOf("Cancel"), "Esc");
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("SettingsMenu").IsActiveSelf()) << "the next Escape leaves";
}

TEST_F(ControlsPage, ThePadCancelsACaptureWithoutLeavingThePage) {
    title.Input().GamepadAdded(testing_support::TitleScene::kPad);
    // A key is asked for: no pad button answers it, and B (or Back) takes the question back.
    title.PressPad(SDL_CONTROLLER_BUTTON_A);
    // A pressed the cell selected on opening, the key of the first row, which is why Vertical+ is
    // checked below.
    ASSERT_TRUE(Page().Capturing());
    title.PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Page().Capturing());
    EXPECT_EQ(KeyOf("Vertical+"), "W");
    EXPECT_TRUE(title.Find("ControlsMenu").IsActiveSelf()) << "the B that cancelled did not also leave";
    // A pad button is asked for: B is an answer, Back cancels.
    title.Click("ControlsMenu/Panel/Rows/HideHint/Pad");
    EXPECT_EQ(Message(), "Press a pad button for Hide hint (Esc or Back cancels)");
    title.PressPad(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(Page().Capturing());
    EXPECT_EQ(PadOf("HideHint"), "Y");
    EXPECT_TRUE(title.Find("ControlsMenu").IsActiveSelf());
    title.PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(title.Find("SettingsMenu").IsActiveSelf()) << "the next B leaves";
}

TEST_F(ControlsPage, TheCapturedKeyDoesNotActOnTheMenu) {
    // Fire is read in play, so the menus' Return can fire too; its press must not click the row again.
    title.Click("ControlsMenu/Panel/Rows/Fire/Key");
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(KeyOf("Fire"), "Enter") << "named as the key's cap says";
    // The label and the stored name differ on purpose: "Enter" is for the player, "Return" is what
    // a later start reads back.
    EXPECT_EQ(Stored().GetString("binding.Fire.key"), "Return") << "stored under the name input.json uses";
    EXPECT_FALSE(Page().Capturing());
    // An arrow taken for a row and held does not walk the menu until it is let go.
    title.Click("ControlsMenu/Panel/Rows/Vertical-/Key");
    title.Input().KeyDown(SDL_SCANCODE_DOWN);
    // A full second with the arrow down is long enough for a held key to move the selection, if
    // the menu listened to it.
    title.Game().Frames(60);
    EXPECT_EQ(KeyOf("Vertical-"), "Down");
    // Compared by object, not by name: the key cells of the rows are all named "Key".
    EXPECT_EQ(title.Selected(), &title.Find("ControlsMenu/Panel/Rows/Vertical-/Key"));
    // The release needs a frame of its own, so that the next press of the same key counts as a new
    // one.
    title.Input().KeyUp(SDL_SCANCODE_DOWN);
    title.Game().Frames(1);
    title.Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title.Selected(), &title.Find("ControlsMenu/Panel/Rows/Horizontal-/Key")) << "free again";
}

TEST_F(ControlsPage, APadButtonIsTakenFromThePadAndResetBringsBackTheDefaults) {
    title.Input().GamepadAdded(testing_support::TitleScene::kPad);
    title.Click("ControlsMenu/Panel/Rows/HideHint/Pad");
    title.PressPad(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(PadOf("HideHint"), "X");
    EXPECT_EQ(Stored().GetString("binding.HideHint.pad"), "x");
    title.Click("ControlsMenu/Panel/Reset");
    EXPECT_EQ(PadOf("HideHint"), "Y");
    // Reset removes the stored bindings instead of writing the defaults over them, so no key that
    // starts with "binding." is left.
    EXPECT_TRUE(Stored().KeysStartingWith("binding.").empty());
}

// Pads that SDL takes for a maker's, through the game's SDL input source: the page names the buttons
// as the pad in hand prints them, and switches when another kind of pad is used.
TEST(ControlsPageByPad, NamesButtonsAsThePadInHandPrintsThem) {
    // Declared first, so the dummy video driver is chosen before the SDL source is built and stays
    // set until that source is gone.
    const testing_support::EnvScope video{"SDL_VIDEODRIVER", "dummy"};
    testing_support::TitleScene title;
    engine::SdlInputSource source{nullptr, title.Game().Systems().screen, 1.0f, "no-such-mappings.txt", {}};
    title.Game().Systems().input.AddSource(source);
    title.Click("TitleMenu/Buttons/Settings");
    title.Click("SettingsMenu/Panel/Controls");
    const auto pad = [&](const std::string& slot) {
        return title.Get<engine::Text>("ControlsMenu/Panel/Rows/" + slot + "/Pad/Label").m_text;
    };
    EXPECT_EQ(pad("Submit"), "A") << "Xbox names before any pad is used";
    struct Case {
        const char* what;
        uint16_t vendor;
        uint16_t product;
        const char* submit;
        const char* cancel;
        const char* fire;
        const char* hideHint;
    };
    // The same action reads differently on each pad: Submit is B on the Switch Pro, A on the Xbox
    // pad and a cross on the DualShock, and Fire is R, RB or R1.
    const Case cases[] = {
        {"Switch Pro", 0x057e, 0x2009, "B", "A", "R", "X"},
        {"Xbox One", 0x045e, 0x02ea, "A", "B", "RB", "Y"},
        {"DualShock 4", 0x054c, 0x09cc, "\u2715", "\u25cb", "R1", "\u25b3"},
    };
    // Earlier pads stay plugged in while the next one is tried, so the page has to follow the pad
    // last used, not the only one there.
    std::vector<std::unique_ptr<testing_support::VirtualPad>> plugged;
    for (const Case& row : cases) {
        plugged.push_back(std::make_unique<testing_support::VirtualPad>(row.vendor, row.product));
        // A frame for the source to notice the new pad before its stick moves.
        title.Game().Frames(1);
        // A stick pushed far and let go: the pad is in hand, and the page stays where it is.
        plugged.back()->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
        title.Game().Frames(1);
        plugged.back()->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
        title.Game().Frames(1);
        EXPECT_EQ(pad("Submit"), row.submit) << row.what;
        EXPECT_EQ(pad("Cancel"), row.cancel) << row.what;
        EXPECT_EQ(pad("Fire"), row.fire) << row.what;
        EXPECT_EQ(pad("HideHint"), row.hideHint) << row.what;
    }
    // The PlayStation pad's circle goes back; the settings' hint names its buttons too.
    plugged.back()->SetButton(SDL_CONTROLLER_BUTTON_B, true);
    title.Game().Frames(1);
    plugged.back()->SetButton(SDL_CONTROLLER_BUTTON_B, false);
    title.Game().Frames(2);
    ASSERT_TRUE(title.Find("SettingsMenu").IsActiveSelf());
    EXPECT_EQ(title.Get<engine::Text>("SettingsMenu/Panel/Hint").m_text,
              "Enter or \u2715 on a slider changes it, again to let go  \u00b7  Esc or \u25cb goes back");
    plugged.clear();
    // The source is destroyed before title, whose input system it was added to, so it has to be
    // taken out first.
    title.Game().Systems().input.RemoveSource(source);
}

} // namespace
