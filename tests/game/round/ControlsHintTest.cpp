#include "game/round/ControlsHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

// A hint on its own, with the game's input map and injected devices.
class ControlsHintTest : public ::testing::Test {
protected:
    ControlsHintTest() {
        GameSettingsBefore = game::GameSettings::m_controlsHint;
        game::GameSettings::m_controlsHint = 1;
    }
    ~ControlsHintTest() override { game::GameSettings::m_controlsHint = GameSettingsBefore; }

    game::ControlsHint& MakeHint() {
        auto& object = game.World().CreateObject("ControlsHint", nullptr, false);
        text = &object.AddComponent<engine::Text>();
        auto& hint = object.AddComponent<game::ControlsHint>();
        hint.m_text = text;
        hint.m_keyboardMouse = engine::TextKey("hint.keyboard_mouse");
        hint.m_gamepad = engine::TextKey("hint.gamepad");
        hint.m_touch = engine::TextKey("hint.touch");
        hint.m_legend = engine::TextKey("hint.legend");
        hint.m_hideButton = "HideHint";
        hint.m_seconds = 1.0f;
        object.SetActive(true);
        return hint;
    }

    // The controls of a device over the legend, in the language shown.
    std::string Shown(const char* controls) {
        const engine::Strings& strings = *game.World().GetSystem<engine::Strings>();
        return strings.Format(engine::TextKey(controls)) + "\n" +
               strings.Format(engine::TextKey("hint.legend"));
    }

    testing_support::PresentationGame game;
    engine::Text* text = nullptr;
    int32_t GameSettingsBefore = 0;
};

TEST_F(ControlsHintTest, FollowsTheDeviceUsedLastAndGoesAfterItsTime) {
    game::ControlsHint& hint = MakeHint();
    game.Frames(1);
    EXPECT_EQ(text->m_text, Shown("hint.keyboard_mouse"));
    game.Input().GamepadAdded(4);
    game.Input().GamepadButton(4, SDL_CONTROLLER_BUTTON_A, true);
    game.Frames(1);
    EXPECT_EQ(text->m_text, Shown("hint.gamepad"));
    game.Input().Touch(1, {10, 10}, engine::InputEvent::Phase::Began);
    game.Frames(1);
    EXPECT_EQ(text->m_text, Shown("hint.touch"));
    game.Frames(40);
    EXPECT_TRUE(hint.GetObject().IsActiveSelf());
    game.World().GetTime().SetTimeScale(0.0f);
    game.Frames(60);
    EXPECT_TRUE(hint.GetObject().IsActiveSelf()) << "a paused game holds it";
    game.World().GetTime().SetTimeScale(1.0f);
    game.Frames(20);
    EXPECT_FALSE(hint.GetObject().IsActiveSelf()) << "gone after a second of play";
    EXPECT_EQ(game::GameSettings::m_controlsHint, 1) << "and shown again at the next visit";
}

TEST_F(ControlsHintTest, ThePlayerCanTurnItOffForGood) {
    game::ControlsHint& hint = MakeHint();
    game.Frames(1);
    game.Input().Tap(SDL_SCANCODE_H);
    game.Frames(1);
    EXPECT_FALSE(hint.GetObject().IsActiveSelf());
    EXPECT_EQ(game::GameSettings::m_controlsHint, 0);

    game::ControlsHint& next = MakeHint(); // the next stage's
    game.Frames(1);
    EXPECT_FALSE(next.GetObject().IsActiveSelf()) << "turned off, it no longer shows";
}

} // namespace
