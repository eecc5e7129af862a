/*
 * Drives the settings menu as a player would, with keys, pad and clicks, and compares what its
 * controls show with the live settings, the preferences on disk and the event log. Slider changes
 * act at once but are stored on leaving the menu, while a reset and a switch of the display are
 * stored straight away. Stored values are read through a fresh Preferences on the same file, so a
 * value held only in memory does not pass. A table of paths covers the ways of switching full
 * screen, and the last test opens the same menu from a paused stage.
 */
#include "game/ui/SettingsMenu.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameSettings.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageScreens.h"
#include "tests/support/EnvScope.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using game::GameSettings;

class SettingsMenuOnTheTitle : public ::testing::Test {
protected:
    void Open() {
        title.Click("TitleMenu/Buttons/Settings");
        ASSERT_TRUE(title.Find("SettingsMenu").IsActiveSelf());
    }
    game::SettingsMenu& Menu() { return title.Get<game::SettingsMenu>("SettingsMenu"); }
    engine::Screen& Screen() { return *title.World().GetSystem<engine::Screen>(); }
    engine::Application& App() { return title.Game().Game().App(); }
    GameSettings& Settings() { return GameSettings::Of(title.World()); }
    // Counts the "settings_saved" lines logged so far, which lets a test tell that nothing was
    // saved from saved once and from saved twice.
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
    Settings().m_gamepad = 1;
    Settings().m_sfxVolume = 0.25f;
    Settings().m_screenShake = 0.75f;
    App().SetFullScreen(true); // the player pressed F11
    // Set after SetFullScreen so that the setting and the display disagree when the menu opens.
    // The display has to win: the box shows on and the setting becomes 1.
    Settings().m_fullScreen = 0;
    Open();
    EXPECT_TRUE(Menu().m_fullscreenUI->IsOn());
    EXPECT_EQ(Settings().m_fullScreen, 1);
    EXPECT_TRUE(Menu().m_gamepadUI->IsOn());
    EXPECT_EQ(Menu().m_sfxVolumeUI->Value(), 0.25f);
    EXPECT_EQ(Menu().m_bgmVolumeUI->Value(), 0.5f);
    EXPECT_EQ(Menu().m_screenShakeUI->Value(), 0.75f);
    // Putting values into the toggles must not count as the player switching them, or opening the
    // menu would change the display or save.
    EXPECT_TRUE(App().FullScreen()) << "showing the toggles switched nothing";
    EXPECT_EQ(SavedEvents(), 0);
}

TEST_F(SettingsMenuOnTheTitle, SlidersActLiveAndLeavingSavesThemForTheNextStart) {
    Open();
    ASSERT_EQ(title.SelectedName(), "Slider") << "the music slider";
    EXPECT_EQ(title.Get<engine::Text>("SettingsMenu/Panel/Music/Value").m_text, "50%");
    // A slider takes left and right only after it has been chosen. From 0.5 the two presses go to
    // 0.4 and then 0.3, a tenth each.
    title.Press(SDL_SCANCODE_RETURN); // chosen for changing
    title.Press(SDL_SCANCODE_LEFT);
    title.Press(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(Settings().m_bgmVolume, 0.3f, 1e-5f) << "in effect while the menu is open";
    EXPECT_EQ(title.Get<engine::Text>("SettingsMenu/Panel/Music/Value").m_text, "30%");
    // Down does two things here: it releases the music slider and moves on to the effects slider.
    // That one has to be chosen by its own Return before Left takes it from 1.0 to 0.9.
    title.Press(SDL_SCANCODE_DOWN); // leaving the slider lets it go
    title.Press(SDL_SCANCODE_RETURN);
    title.Press(SDL_SCANCODE_LEFT);
    EXPECT_NEAR(Settings().m_sfxVolume, 0.9f, 1e-5f);
    // Reads the file again instead of asking App().Prefs(), so that the check is about what is
    // stored.
    engine::Preferences stored(App().Prefs().File());
    EXPECT_FALSE(stored.HasKey("bgmVolume")) << "nothing stored while the menu is open";

    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(SavedEvents(), 1);
    const engine::Json& saved = title.Game().Game().Events().Lines().back();
    // 0.3f widened to a double is about 0.3000000119 and would not equal 0.3. The exact comparison
    // therefore holds only if the number is rounded before it is written.
    EXPECT_EQ(saved["bgmVolume"], 0.3) << "written as the fraction it shows";
    EXPECT_EQ(saved["sfxVolume"], 0.9);
    // Spoils the value in memory, so the 0.3 checked below can only have come from the file.
    Settings().m_bgmVolume = 0.0f;
    Settings().LoadSettings(engine::Preferences(App().Prefs().File())); // the next start
    EXPECT_NEAR(Settings().m_bgmVolume, 0.3f, 1e-5f);
    EXPECT_NEAR(Settings().m_sfxVolume, 0.9f, 1e-5f);
}

TEST_F(SettingsMenuOnTheTitle, ArrowsAndThePadCrossTheColumnsAndChangeASliderOnlyWhileItIsChosen) {
    Open();
    const engine::Slider& music = *Menu().m_bgmVolumeUI;
    // The slider is selected but not chosen, so the arrow moves the selection to the other column
    // and leaves the value alone.
    title.Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(title.Selected(), &title.Find("SettingsMenu/Panel/Fullscreen")) << "the right column";
    title.Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(title.Selected(), &music.GetObject()) << "and back";
    EXPECT_EQ(music.Value(), 0.5f) << "moving through it changed nothing";

    title.Input().GamepadAdded(testing_support::TitleScene::kPad);
    // One frame lets the new pad be taken in before its first button arrives.
    title.Game().Frames(1);
    title.PressPad(SDL_CONTROLLER_BUTTON_A);
    // After A the same direction changes the value, 0.5 to 0.6, and the selection stays. After the
    // second A it moves the selection again and the value stays at 0.6.
    title.PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(title.Selected(), &music.GetObject());
    EXPECT_FLOAT_EQ(music.Value(), 0.6f);
    title.PressPad(SDL_CONTROLLER_BUTTON_A); // let go
    title.PressPad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(title.Selected(), &title.Find("SettingsMenu/Panel/Fullscreen"));
    EXPECT_FLOAT_EQ(music.Value(), 0.6f);
}

TEST_F(SettingsMenuOnTheTitle, ResetRestoresTheDefaultsInAWindowAndKeepsTheShake) {
    Settings().m_gamepad = 1;
    Settings().m_sfxVolume = 0.2f;
    // The shake is set away from its default on purpose, since reset must leave it at 0.3 while
    // the effects volume goes back to 1.0 and the music to 0.5.
    Settings().m_screenShake = 0.3f;
    App().SetFullScreen(true);
    Open();
    title.Click("SettingsMenu/Panel/Reset");
    EXPECT_FALSE(App().FullScreen());
    EXPECT_FALSE(Menu().m_fullscreenUI->IsOn());
    EXPECT_FALSE(Menu().m_gamepadUI->IsOn());
    EXPECT_EQ(Menu().m_sfxVolumeUI->Value(), 1.0f);
    EXPECT_EQ(Menu().m_bgmVolumeUI->Value(), 0.5f);
    EXPECT_EQ(Menu().m_screenShakeUI->Value(), 0.3f);
    // The menu is still open here, so the save comes from the reset itself and not from leaving.
    EXPECT_EQ(SavedEvents(), 1);
    // The fallback of -1 cannot be mistaken for a stored volume or shake. The shake is in the file
    // although reset did not change it.
    EXPECT_EQ(engine::Preferences(App().Prefs().File()).GetFloat("screenShake", -1.0f), 0.3f);
}

TEST_F(SettingsMenuOnTheTitle, TheUiSizeSliderResizesTheCanvasAtOnceAndTheNewRowsAreSaved) {
    Settings().m_uiScale = 1.0f;
    Open();
    const engine::Canvas& canvas = *title.World().Find("TitleCanvas")->GetComponent<engine::Canvas>();
    ASSERT_FLOAT_EQ(canvas.ScaleFactor(), 4.0f) << "320 x 180 units on 1280 x 720";
    for (int i = 0; i < 3; ++i) {
        title.Press(SDL_SCANCODE_DOWN);
    }
    ASSERT_EQ(title.Selected(), &title.Find("SettingsMenu/Panel/UIScale/Slider"));
    title.Press(SDL_SCANCODE_RETURN);
    // Ten presses are more than the way from 1.0 to 1.5 needs, so the slider must stop at its end
    // and not run past it.
    for (int i = 0; i < 10; ++i) {
        title.Press(SDL_SCANCODE_RIGHT);
    }
    EXPECT_FLOAT_EQ(Settings().m_uiScale, 1.5f) << "the slider's end";
    // Half as big again would be a factor of 6, and 320 x 180 units would then need 1920 x 1080
    // pixels. The setting still keeps 1.5, and only the factor in use is held at 4.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 4.0f) << "1280 x 720 has no room for a bigger title";
    const engine::Vec2 corner = title.Get<engine::RectTransform>("SettingsMenu/Panel").ScreenCorners()[0];
    EXPECT_GE(corner.x, 0.0f) << "the panel stays on the screen";
    EXPECT_GE(corner.y, 0.0f);

    // Each click flips one toggle: the palette goes on, the other two go off.
    title.Click("SettingsMenu/Panel/ShotPalette");
    title.Click("SettingsMenu/Panel/PauseOnFocusLoss");
    title.Click("SettingsMenu/Panel/ControlsHint");
    EXPECT_EQ(Settings().m_shotPalette, 1);
    EXPECT_EQ(Settings().m_pauseOnFocusLoss, 0);
    EXPECT_EQ(Settings().m_controlsHint, 0);
    title.Press(SDL_SCANCODE_ESCAPE);
    const engine::Preferences stored(App().Prefs().File());
    EXPECT_EQ(stored.GetFloat("uiScale", 0.0f), 1.5f);
    // With -1 as the fallback, a stored 0 can be told from a key that was never written, which
    // matters for the two toggles that are now off.
    EXPECT_EQ(stored.GetInt("shotPalette", -1), 1);
    EXPECT_EQ(stored.GetInt("pauseOnFocusLoss", -1), 0);
    EXPECT_EQ(stored.GetInt("controlsHint", -1), 0);
}

// Every way of switching the display, and what the box, the store and the window say afterwards; a
// real window on SDL's dummy video driver.
TEST(FullScreenSwitches, TheBoxTheStoreAndTheWindowAlwaysAgree) {
    enum class Step { F11, AltEnter, OpenSettings, Box, Reset, LeaveSettings };
    // One row of the table: the state the game starts in, the steps taken in order, and whether it
    // must be in full screen at the end.
    struct Path {
        const char* name;
        bool startFullScreen;
        std::vector<Step> steps;
        bool fullScreen;
    };
    using enum Step;
    // F11, Alt+Enter and the box each flip the current state, and reset always ends in a window.
    // In "the box, then F11" the display goes from window to full screen and back, hence false. A
    // switch that kept its own idea of the state would fail on such mixed rows.
    const Path paths[] = {
        {"the box, then F11", false, {OpenSettings, Box, F11}, false},
        {"F11 with the settings open", false, {OpenSettings, F11}, true},
        {"F11, then Alt+Enter", false, {F11, AltEnter}, false},
        {"the box on and off", false, {OpenSettings, Box, Box}, false},
        {"F11, then the box", false, {F11, OpenSettings, Box}, false},
        {"reset in full screen", false, {F11, OpenSettings, Reset}, false},
        {"reset, then leave the settings", true, {OpenSettings, Reset, LeaveSettings}, false},
        {"a full-screen start, then F11", true, {F11}, false},
        {"a full-screen start, then the settings", true, {OpenSettings, LeaveSettings}, true},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Declared before the window because SDL reads the driver's name when its video part
        // starts, and still in place when the window is destroyed.
        testing_support::EnvScope driver{"SDL_VIDEODRIVER", "dummy"};
        testing_support::TitleScene title;
        engine::Application& app = title.Game().Game().App();
        engine::Screen& screen = *title.World().GetSystem<engine::Screen>();
        const engine::WindowPlacement before{engine::WindowPlacement::Position{30, 20}, 800, 450};
        // The placement and the full-screen state have to be in place before engine::Window is
        // constructed, since the window takes its first place from them.
        before.Store(app.Prefs()); // where the last run left the window
        app.SetFullScreen(path.startFullScreen);
        engine::Window window(app);
        // A few frames after each step: a new screen size reaches the canvases' layout within them.
        const auto frames = [&] {
            // In each round the window first passes its size and state to the screen, and the game
            // frame after it works with them.
            for (int i = 0; i < 3; ++i) {
                window.Update(screen);
                title.Game().Frames(1);
            }
        };
        // Hands the event to the window directly, as the display shortcuts are handled there and
        // not in the game's input. HandleEvent must return true, which says that the window took
        // the key.
        const auto key = [&](SDL_Scancode scancode, Uint16 mod) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.scancode = scancode;
            event.key.keysym.mod = mod;
            ASSERT_TRUE(window.HandleEvent(event));
        };
        // Lets the starting state settle, so that the first step acts on a finished layout.
        frames();
        for (Step step : path.steps) {
            switch (step) {
            case F11:
                key(SDL_SCANCODE_F11, KMOD_NONE);
                break;
            case AltEnter:
                key(SDL_SCANCODE_RETURN, KMOD_LALT);
                break;
            case OpenSettings:
                title.Click("TitleMenu/Buttons/Settings");
                ASSERT_TRUE(title.Find("SettingsMenu").IsActiveSelf());
                break;
            case Box:
                title.Click("SettingsMenu/Panel/Fullscreen");
                break;
            case Reset:
                title.Click("SettingsMenu/Panel/Reset");
                break;
            case LeaveSettings:
                title.Press(SDL_SCANCODE_ESCAPE);
                break;
            }
            // The next step may click on a button, whose place on the screen can have changed with
            // the display.
            frames();
        }
        EXPECT_EQ(window.IsFullScreen(), path.fullScreen);
        EXPECT_EQ(app.FullScreen(), path.fullScreen);
        EXPECT_EQ(screen.FullScreen(), path.fullScreen);
        EXPECT_EQ(GameSettings::Of(title.World()).m_fullScreen, path.fullScreen ? 1 : 0);
        // Zero as the fallback makes a missing entry count as windowed, which is how a next start
        // would read it.
        EXPECT_EQ(engine::Preferences(app.Prefs().File()).GetInt("fullScreen", 0), path.fullScreen ? 1 : 0)
            << "stored at once, for the next start";
        const auto* settings = title.World().Find("TitleCanvas")->FindChild("SettingsMenu");
        // The box can be compared only while the settings are showing. Some rows never open them,
        // and others leave them before the end.
        if (settings != nullptr && settings->IsActiveSelf()) {
            EXPECT_EQ(title.Get<game::SettingsMenu>("SettingsMenu").m_fullscreenUI->IsOn(), path.fullScreen);
        }
        // Storing the place while in full screen must not replace the windowed placement with the
        // size of the whole display. The rectangle of 800 x 450 at 30, 20 fits in the 1024 x 768
        // display given here, reaching 830 and 470, so nothing has to be moved to fit.
        window.StorePlace();
        EXPECT_EQ(engine::WindowPlacement::Stored(app.Prefs(), std::vector<SDL_Rect>{{0, 0, 1024, 768}},
                                                  std::vector<SDL_Rect>{{0, 0, 1024, 768}}),
                  before)
            << "the window to come back to is the one that was there";
        // In full screen the native window has the display's measures, so its own place and size
        // can be compared only when the path ends in a window.
        if (!path.fullScreen) {
            SDL_Rect shown{};
            SDL_GetWindowPosition(window.Native(), &shown.x, &shown.y);
            SDL_GetWindowSize(window.Native(), &shown.w, &shown.h);
            EXPECT_EQ(shown.x, 30);
            EXPECT_EQ(shown.y, 20);
            EXPECT_EQ(shown.w, 800);
            EXPECT_EQ(shown.h, 450);
        }
    }
}

TEST(SettingsMenuInThePause, LeadsBackToThePauseMenuWithTheGameStillPaused) {
    testing_support::PresentationGame game;
    game.StartIn("Dream_0");
    game.Frames(40);
    // Down for one frame and up for the next, so that two presses of the same key are seen as two.
    auto press = [&](SDL_Scancode key) {
        game.Input().KeyDown(key);
        game.Frames(1);
        game.Input().KeyUp(key);
        game.Frames(1);
    };
    press(SDL_SCANCODE_ESCAPE);
    const game::GameSceneManager& stage = *game::StageController(game.World());
    ASSERT_TRUE(stage.m_paused);
    // One step down from the pause menu's default lies the entry that opens the settings.
    press(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_RETURN);
    engine::SceneObject& settings = *game.World().Find("Menus")->FindChild("SettingsMenu");
    ASSERT_TRUE(settings.IsActiveSelf());
    press(SDL_SCANCODE_RETURN); // the music slider, chosen
    press(SDL_SCANCODE_LEFT);   // and live during the pause
    // Starts at 0.5 and goes down one step. The time scale is 0 during the pause, so the menu and
    // its sliders cannot depend on game time passing.
    EXPECT_NEAR(GameSettings::Of(game.World()).m_bgmVolume, 0.4f, 1e-5f);
    // Both the settings and the pause react to Escape. The press that closes the settings must be
    // used up there, and it takes a second one to end the pause.
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(settings.IsActiveSelf());
    EXPECT_TRUE(stage.Screens()->m_pauseMenu->IsActiveSelf());
    EXPECT_TRUE(stage.m_paused) << "the cancel that left the settings did not also end the pause";
    EXPECT_EQ(game.World().GetTime().TimeScale(), 0.0f);
    press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(stage.m_paused);
}

} // namespace
