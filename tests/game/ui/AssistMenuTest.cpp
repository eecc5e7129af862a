/*
 * Drives the assist page from the title scene with simulated keys and clicks, and checks the
 * places a change has to reach: the row's text, the live GameSettings and, once the page is left,
 * the preferences file and the event log. The fixture opens the page the way a player does, from
 * title to settings to assist. A slider answers left and right only after Enter has chosen it, so
 * the first test moves to a row, chooses it and then steps.
 */
#include "game/ui/AssistMenu.h"

#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameSettings.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::GameSettings;

class AssistMenuOnTheTitle : public ::testing::Test {
protected:
    void Open() {
        title.Click("TitleMenu/Buttons/Settings");
        title.Click("SettingsMenu/Panel/Assist");
        ASSERT_TRUE(title.Find("AssistMenu").IsActiveSelf());
        ASSERT_FALSE(title.Find("SettingsMenu").IsActiveSelf());
    }
    GameSettings& Settings() { return GameSettings::Of(title.World()); }
    engine::Application& App() { return title.Game().Game().App(); }
    std::string Shown(const std::string& row) {
        return title.Get<engine::Text>("AssistMenu/Panel/" + row + "/Value").m_text;
    }

    testing_support::TitleScene title;
};

TEST_F(AssistMenuOnTheTitle, EachSliderStepsThroughItsRangeShowingItsValueAndLeavingStoresThem) {
    Open();
    ASSERT_EQ(&*title.Selected(), &title.Find("AssistMenu/Panel/Invulnerability/Slider"));
    EXPECT_EQ(Shown("Invulnerability"), "0.0 s");
    EXPECT_EQ(Shown("GameSpeed"), "100%");
    EXPECT_EQ(Shown("ExtraLives"), "+0");

    title.Press(SDL_SCANCODE_RIGHT); // not chosen yet: to the right column
    EXPECT_EQ(&*title.Selected(), &title.Find("AssistMenu/Panel/AllOff"));
    title.Press(SDL_SCANCODE_LEFT);
    title.Press(SDL_SCANCODE_RETURN);
    // Three steps of 0.1 from 0.0 give 0.3. The twelve that follow would add up to 1.5, so they
    // also show that the slider stops at 1.0.
    for (int i = 0; i < 3; ++i) {
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_FLOAT_EQ(Settings().m_assistInvulnerability, 0.3f);
    EXPECT_EQ(Shown("Invulnerability"), "0.3 s");
    for (int i = 0; i < 12; ++i) {
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_FLOAT_EQ(Settings().m_assistInvulnerability, 1.0f) << "at most a second";

    title.Press(SDL_SCANCODE_DOWN); // lets go, to the game speed
    title.Press(SDL_SCANCODE_RETURN);
    // From 1.0, eight steps of 0.05 reach 0.6; the other four must leave it there.
    for (int i = 0; i < 12; ++i) {
        title.Press(SDL_SCANCODE_LEFT);
    }
    EXPECT_FLOAT_EQ(Settings().m_assistGameSpeed, 0.6f) << "no slower than 60%";
    EXPECT_EQ(Shown("GameSpeed"), "60%");
    title.Press(SDL_SCANCODE_RIGHT);
    EXPECT_FLOAT_EQ(Settings().m_assistGameSpeed, 0.65f) << "in steps of 5%";

    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 5; ++i) {
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_EQ(Settings().m_assistExtraLives, 3);
    EXPECT_EQ(Shown("ExtraLives"), "+3");
    // A second Preferences over the same file shows what has been stored, apart from the values
    // the running game holds.
    EXPECT_FALSE(engine::Preferences(App().Prefs().File()).HasKey("assistExtraLives"))
        << "nothing stored while the page is open";

    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("SettingsMenu").IsActiveSelf()) << "back to the settings";
    const engine::Json& saved = title.Game().Game().Events().Lines().back();
    EXPECT_EQ(saved["event"], "settings_saved");
    EXPECT_EQ(saved["assist"],
              (engine::Json{{"invulnerability", 1.0}, {"gameSpeed", 0.65}, {"extraLives", 3}}));
    // Settings built anew start without the changes made above, so the values below can only come
    // from the file.
    GameSettings restarted;
    restarted.LoadSettings(engine::Preferences(App().Prefs().File()));
    EXPECT_FLOAT_EQ(restarted.m_assistInvulnerability, 1.0f);
    EXPECT_FLOAT_EQ(restarted.m_assistGameSpeed, 0.65f);
    EXPECT_EQ(restarted.m_assistExtraLives, 3);
}

TEST_F(AssistMenuOnTheTitle, AllOffTurnsEveryOptionOffAndAValueBetweenStepsStaysUntilItsSliderMoves) {
    // 0.35 lies between the steps 0.3 and 0.4. It is set before the page opens, because filling
    // the slider from the setting must not write a rounded value back.
    Settings().m_assistInvulnerability = 0.35f; // a hand edit
    Settings().m_assistGameSpeed = 0.8f;
    Settings().m_assistExtraLives = 2;
    Open();
    title.Game().Frames(2);
    EXPECT_FLOAT_EQ(Settings().m_assistInvulnerability, 0.35f) << "showing it changed nothing";
    EXPECT_EQ(Shown("GameSpeed"), "80%");
    title.Click("AssistMenu/Panel/AllOff");
    EXPECT_EQ(Settings().m_assistInvulnerability, 0.0f);
    EXPECT_EQ(Settings().m_assistGameSpeed, 1.0f);
    EXPECT_EQ(Settings().m_assistExtraLives, 0);
    EXPECT_EQ(Shown("ExtraLives"), "+0");
    EXPECT_FALSE(Settings().AssistOn());
}

} // namespace
