/*
 * Checks the hint that tells the player the controls: its wording for the device used last, the
 * names of rebound keys, its language, and when it disappears. The fixture builds the hint and its
 * text component by hand, and the tests inject input or change settings, advance frames and
 * compare the whole text. The hint reacts only while frames run, so each change is followed by
 * Frames before anything is checked.
 */
#include "game/round/ControlsHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"
#include "game/persistence/InputBindings.h"
#include "game/persistence/PadButtonNames.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

// A hint on its own, with the game's input map and injected devices.
class ControlsHintTest : public ::testing::Test {
protected:
    // The setting must be on before a hint runs its first frame, because a hint that finds it at 0
    // switches itself off.
    ControlsHintTest() { Settings().m_controlsHint = 1; }

    game::GameSettings& Settings() { return game::GameSettings::Of(game.World()); }

    game::ControlsHint& MakeHint() {
        // Stays inactive until the fields below are filled in; SetActive at the end starts it.
        auto& object = game.World().CreateObject("ControlsHint", nullptr, false);
        // The fixture's pointer follows the newest hint and does not own it; a second call of
        // MakeHint moves it to the new text.
        text = &object.AddComponent<engine::Text>();
        auto& hint = object.AddComponent<game::ControlsHint>();
        hint.m_text = text;
        hint.m_keyboardMouse = engine::TextKey("hint.keyboard_mouse");
        hint.m_gamepad = engine::TextKey("hint.gamepad");
        hint.m_touch = engine::TextKey("hint.touch");
        hint.m_legend = engine::TextKey("hint.legend");
        // The keys are printed in this order, up, left, down, right, which is why the default
        // bindings read WASD.
        hint.m_moveSlots = {"Vertical+", "Horizontal-", "Vertical-", "Horizontal+"};
        hint.m_pauseButton = "Cancel";
        hint.m_hideButton = "HideHint";
        hint.m_padButtonNames = game.Game().Assets().Find<game::PadButtonNames>("PadButtonNames");
        // One second of play is 60 frames, which keeps the count in the first test short.
        hint.m_seconds = 1.0f;
        object.SetActive(true);
        return hint;
    }

    testing_support::PresentationGame game;
    engine::Text* text = nullptr;
};

TEST_F(ControlsHintTest, FollowsTheDeviceUsedLastAndGoesAfterItsTime) {
    game::ControlsHint& hint = MakeHint();
    game.Frames(1);
    EXPECT_EQ(text->m_text, "WASD moves · the mouse aims · left button fires · Esc pauses\n"
                            "Score (top) = boxes collected · \"!\" = a new best · H hides this hint");
    game.Input().GamepadAdded(4);
    game.Input().GamepadButton(4, SDL_CONTROLLER_BUTTON_A, true);
    game.Frames(1);
    EXPECT_EQ(text->m_text, "Left stick moves · right stick aims · RT fires · Start pauses\n"
                            "Score (top) = boxes collected · \"!\" = a new best · Y hides this hint");
    game.Input().Touch(1, {10, 10}, engine::InputEvent::Phase::Began);
    game.Frames(1);
    // After a touch the first line names no pause button, and the second names the keyboard's H
    // again instead of the pad's Y.
    EXPECT_EQ(text->m_text, "Left stick moves · right stick aims and fires\n"
                            "Score (top) = boxes collected · \"!\" = a new best · H hides this hint");
    // With the 3 frames before, this makes 43 of the 60 that the hint lasts. The 60 paused frames
    // add nothing, and the final 20 bring the total to 63, past the end.
    game.Frames(40);
    EXPECT_TRUE(hint.GetObject().IsActiveSelf());
    game.World().GetTime().SetTimeScale(0.0f);
    game.Frames(60);
    EXPECT_TRUE(hint.GetObject().IsActiveSelf()) << "a paused game holds it";
    game.World().GetTime().SetTimeScale(1.0f);
    game.Frames(20);
    EXPECT_FALSE(hint.GetObject().IsActiveSelf()) << "gone after a second of play";
    EXPECT_EQ(Settings().m_controlsHint, 1) << "and shown again at the next visit";
}

TEST_F(ControlsHintTest, NamesTheKeysAsTheyAreBoundNowAndFollowsTheLanguage) {
    MakeHint();
    game.Frames(1);
    auto& input = *game.World().GetSystem<engine::InputSystem>();
    engine::InputMap map = *input.Map();
    // Must be copied before the first rebind, while the map still holds the original keys.
    const engine::InputMap defaults = map;
    using Device = game::InputBindings::Device;
    ASSERT_FALSE(game::InputBindings::Rebind(map, defaults, "Vertical+", Device::Key, SDL_SCANCODE_I));
    ASSERT_FALSE(game::InputBindings::Rebind(map, defaults, "HideHint", Device::Key, SDL_SCANCODE_K));
    input.SetMap(map);
    game.Frames(1);
    EXPECT_EQ(text->m_text, "IASD moves · the mouse aims · left button fires · Esc pauses\n"
                            "Score (top) = boxes collected · \"!\" = a new best · K hides this hint")
        << "rebound while it shows";
    ASSERT_TRUE(game.World().GetSystem<engine::Strings>()->SetLanguage("zh-Hans"));
    game.Frames(1);
    // The rebound keys must survive the change of language: only the words around them are
    // replaced.
    EXPECT_EQ(text->m_text, "IASD 移动 · 鼠标瞄准 · 左键射击 · Esc 暂停\n"
                            "上方分数 = 收集的箱子 · “!” = 新纪录 · 按 K 隐藏提示");
}

TEST_F(ControlsHintTest, ThePlayerCanTurnItOffForGood) {
    game::ControlsHint& hint = MakeHint();
    game.Frames(1);
    game.Input().Tap(SDL_SCANCODE_H);
    game.Frames(1);
    EXPECT_FALSE(hint.GetObject().IsActiveSelf());
    // Hiding by key writes the setting, unlike running out of time, which leaves it at 1 for the
    // next visit.
    EXPECT_EQ(Settings().m_controlsHint, 0);

    // MakeHint activates the new hint regardless of the setting, so it is the hint itself that
    // must switch off in its first frame.
    game::ControlsHint& next = MakeHint(); // the next stage's
    game.Frames(1);
    EXPECT_FALSE(next.GetObject().IsActiveSelf()) << "turned off, it no longer shows";
}

} // namespace
