#include "game/ui/SettingsMenu.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameSettings.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>

namespace {

using game::GameSettings;
using Mode = engine::Application::DisplayMode;
using Resolution = engine::Screen::Resolution;

class SettingsMenuOnTheTitle : public ::testing::Test {
protected:
    void Open() {
        title.Click("TitleMenu/Buttons/Settings");
        ASSERT_TRUE(title.Find("SettingsMenu").IsActiveSelf());
    }
    game::SettingsMenu& Menu() { return title.Get<game::SettingsMenu>("SettingsMenu"); }
    engine::Screen& Screen() { return *title.World().GetSystem<engine::Screen>(); }
    engine::Application& App() { return title.Game().Game().App(); }
    int SavedEvents() {
        int count = 0;
        for (const auto& line : title.Game().Game().Events().Lines()) {
            count += line["event"] == "settings_saved" ? 1 : 0;
        }
        return count;
    }

    testing_support::TitleScene title;
};

TEST_F(SettingsMenuOnTheTitle, OpeningShowsTheSettingsAndTheActualDisplayWithoutChangingIt) {
    GameSettings::m_gamepad = 1;
    GameSettings::m_sfxVolume = 0.25f;
    GameSettings::m_screenShake = 0.75f;
    Screen().SetFullScreen(true); // the player pressed F11; the store still says windowed
    const auto before = App().RequestedDisplay();
    Open();
    EXPECT_TRUE(Menu().m_fullscreenUI->IsOn());
    EXPECT_EQ(GameSettings::m_fullScreen, 1);
    EXPECT_TRUE(Menu().m_gamepadUI->IsOn());
    EXPECT_EQ(Menu().m_sfxVolumeUI->Value(), 0.25f);
    EXPECT_EQ(Menu().m_bgmVolumeUI->Value(), 0.5f);
    EXPECT_EQ(Menu().m_screenShakeUI->Value(), 0.75f);
    EXPECT_EQ(App().RequestedDisplay(), before) << "showing the toggles asked for no display mode";
    EXPECT_EQ(SavedEvents(), 0);
}

TEST_F(SettingsMenuOnTheTitle, SlidersActLiveAndLeavingSavesThemForTheNextStart) {
    Open();
    ASSERT_EQ(title.SelectedName(), "Slider") << "the music slider";
    title.Press(SDL_SCANCODE_LEFT);
    title.Press(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(GameSettings::m_bgmVolume, 0.3f, 1e-5f) << "in effect while the menu is open";
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(GameSettings::m_sfxVolume, 0.9f, 1e-5f);
    engine::Preferences stored(App().Prefs().File());
    EXPECT_FALSE(stored.HasKey("bgmVolume")) << "nothing stored while the menu is open";

    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(SavedEvents(), 1);
    const engine::Json& saved = title.Game().Game().Events().Lines().back();
    EXPECT_EQ(saved["bgmVolume"], 0.3) << "written as the fraction it shows";
    EXPECT_EQ(saved["sfxVolume"], 0.9);
    GameSettings::m_bgmVolume = 0.0f;
    GameSettings::LoadSettings(engine::Preferences(App().Prefs().File())); // the next start
    EXPECT_NEAR(GameSettings::m_bgmVolume, 0.3f, 1e-5f);
    EXPECT_NEAR(GameSettings::m_sfxVolume, 0.9f, 1e-5f);
}

TEST_F(SettingsMenuOnTheTitle, FullScreenTakesTheDisplaysLargestModeAndWindowedIs1280By960) {
    Screen().SetResolutions({{1280, 720, 60}, {1920, 1080, 60}, {800, 600, 60}, {1920, 1080, 144}});
    Open();
    title.Click("SettingsMenu/Panel/Fullscreen");
    EXPECT_EQ(GameSettings::m_fullScreen, 1);
    EXPECT_EQ(App().RequestedDisplay(), (Mode{1920, 1080, true}));
    title.Click("SettingsMenu/Panel/Fullscreen");
    EXPECT_EQ(GameSettings::m_fullScreen, 0);
    EXPECT_EQ(App().RequestedDisplay(), (Mode{1280, 960, false}));
}

TEST_F(SettingsMenuOnTheTitle, WithoutAnyModeFullScreenKeepsTheCurrentSize) {
    Screen().SetResolutions({});
    Open();
    title.Click("SettingsMenu/Panel/Fullscreen");
    EXPECT_EQ(App().RequestedDisplay(), (Mode{Screen().Width(), Screen().Height(), true}));
}

TEST_F(SettingsMenuOnTheTitle, ResetRestoresTheDefaultsInAWindowAndKeepsTheShake) {
    GameSettings::m_gamepad = 1;
    GameSettings::m_sfxVolume = 0.2f;
    GameSettings::m_screenShake = 0.3f;
    Screen().SetFullScreen(true);
    Open();
    title.Click("SettingsMenu/Panel/Reset");
    EXPECT_EQ(App().RequestedDisplay(), (Mode{1280, 960, false}));
    EXPECT_FALSE(Menu().m_gamepadUI->IsOn());
    EXPECT_EQ(Menu().m_sfxVolumeUI->Value(), 1.0f);
    EXPECT_EQ(Menu().m_bgmVolumeUI->Value(), 0.5f);
    EXPECT_EQ(Menu().m_screenShakeUI->Value(), 0.3f);
    EXPECT_EQ(SavedEvents(), 1);
    EXPECT_EQ(engine::Preferences(App().Prefs().File()).GetFloat("screenShake", -1.0f), 0.3f);
}

TEST_F(SettingsMenuOnTheTitle, TheUiSizeSliderResizesTheCanvasAtOnceAndTheNewRowsAreSaved) {
    GameSettings::m_uiScale = 1.0f;
    Open();
    const engine::Canvas& canvas = *title.World().Find("TitleCanvas")->GetComponent<engine::Canvas>();
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 4.0f) << "320 x 180 units on 1280 x 720";
    for (int i = 0; i < 3; ++i) {
        title.Press(SDL_SCANCODE_DOWN);
    }
    ASSERT_EQ(title.Selected(), &title.Find("SettingsMenu/Panel/UIScale/Slider"));
    for (int i = 0; i < 10; ++i) {
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_FLOAT_EQ(GameSettings::m_uiScale, 1.5f) << "the slider's end";
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 6.0f);
    const engine::Vec2 corner = title.Get<engine::RectTransform>("SettingsMenu/Panel").ScreenCorners()[0];
    EXPECT_GE(corner.x, 0.0f) << "the panel stays on the screen";
    EXPECT_GE(corner.y, 0.0f);

    title.Click("SettingsMenu/Panel/ShotPalette");
    title.Click("SettingsMenu/Panel/PauseOnFocusLoss");
    title.Click("SettingsMenu/Panel/ControlsHint");
    EXPECT_EQ(GameSettings::m_shotPalette, 1);
    EXPECT_EQ(GameSettings::m_pauseOnFocusLoss, 0);
    EXPECT_EQ(GameSettings::m_controlsHint, 0);
    title.Press(SDL_SCANCODE_ESCAPE);
    const engine::Preferences stored(App().Prefs().File());
    EXPECT_EQ(stored.GetFloat("uiScale", 0.0f), 1.5f);
    EXPECT_EQ(stored.GetInt("shotPalette", -1), 1);
    EXPECT_EQ(stored.GetInt("pauseOnFocusLoss", -1), 0);
    EXPECT_EQ(stored.GetInt("controlsHint", -1), 0);
    GameSettings::m_uiScale = 1.0f;
    GameSettings::m_shotPalette = 0;
    GameSettings::m_pauseOnFocusLoss = 1;
    GameSettings::m_controlsHint = 1;
}

TEST(FullScreenResolution, IsTheLargestModeWhateverTheOrderAndNothingWithoutModes) {
    const std::vector<std::vector<Resolution>> orders = {
        {{2560, 1440, 60}, {1920, 1080, 60}, {640, 480, 60}},
        {{640, 480, 60}, {1920, 1080, 60}, {2560, 1440, 60}},
        {{1920, 1080, 60}, {2560, 1440, 60}, {640, 480, 60}},
    };
    for (const auto& modes : orders) {
        const Resolution* chosen = game::SettingsMenu::FullScreenResolution(modes);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(*chosen, (Resolution{2560, 1440, 60}));
    }
    EXPECT_EQ(game::SettingsMenu::FullScreenResolution({}), nullptr);
}

TEST(SettingsMenuInThePause, LeadsBackToThePauseMenuWithTheGameStillPaused) {
    testing_support::PresentationGame game;
    game.StartIn("Dream_0");
    game.Frames(40);
    auto press = [&](SDL_Scancode key) {
        game.Input().KeyDown(key);
        game.Frames(1);
        game.Input().KeyUp(key);
        game.Frames(1);
    };
    press(SDL_SCANCODE_ESCAPE);
    const game::GameSceneManager& stage = *game::StageController();
    ASSERT_TRUE(stage.m_paused);
    press(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_RETURN);
    engine::SceneObject& settings = *game.World().Find("Menus")->FindChild("SettingsMenu");
    ASSERT_TRUE(settings.IsActiveSelf());
    press(SDL_SCANCODE_LEFT); // the music, live during the pause
    EXPECT_NEAR(GameSettings::m_bgmVolume, 0.4f, 1e-5f);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(settings.IsActiveSelf());
    EXPECT_TRUE(stage.m_pauseMenu->IsActiveSelf());
    EXPECT_TRUE(stage.m_paused) << "the cancel that left the settings did not also end the pause";
    EXPECT_EQ(game.World().GetTime().TimeScale(), 0.0f);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(stage.m_paused);
}

} // namespace
