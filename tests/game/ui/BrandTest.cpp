/*
 * Plays the logo scene for counted frames, at 60 to the second, and checks which scene is active
 * afterwards. The stored kShownKey decides the outcome: without it the logo plays whole and a key
 * does not cut it short, with it the logo is brief and can be skipped.
 */
#include "game/ui/Brand.h"

#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

// The logo 0.2 s in, a press, then half a second: well before the logo's 2.4 s are up.
TEST(Brand, OnLaterStartsAPressSkipsTheLogoButEscapeQuitsAndTheFirstShowingPlaysWhole) {
    enum class Press { Key, Click, PadButton, Escape };
    struct Case {
        const char* what;
        bool shownBefore;
        Press press;
        const char* sceneAfter;
        bool quits;
    };
    const Case cases[] = {
        {"a key on a later start", true, Press::Key, "StartUp", false},
        {"a click on a later start", true, Press::Click, "StartUp", false},
        {"a pad button on a later start", true, Press::PadButton, "StartUp", false},
        {"Escape on a later start", true, Press::Escape, "Brand", true},
        {"a key the first time", false, Press::Key, "Brand", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a game of its own: the key stored for the earlier cases would turn the
        // last one, a first showing, into a later start.
        testing_support::PresentationGame game;
        engine::Preferences& preferences = game.Game().App().Prefs();
        if (c.shownBefore) {
            preferences.SetInt(game::Brand::kShownKey, 1);
        }
        engine::SceneManager::Of(game.World()).LoadSceneNow("Brand");
        game.Frames(12);
        switch (c.press) {
        case Press::Key:
            game.Input().Tap(SDL_SCANCODE_SPACE);
            break;
        case Press::Click:
            game.Input().Click({100.0f, 100.0f});
            break;
        case Press::PadButton:
            game.Input().GamepadAdded(3);
            game.Input().GamepadButton(3, SDL_CONTROLLER_BUTTON_A, true);
            break;
        case Press::Escape:
            game.Input().Tap(SDL_SCANCODE_ESCAPE);
            break;
        }
        // 12 and 30 frames make 0.7 s, still short of the brief logo's 0.8 s, so StartUp can only
        // have been reached by the press.
        game.Frames(30);
        EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), c.sceneAfter);
        EXPECT_EQ(game.Game().App().QuitRequested(), c.quits);
        // In the first-time case nothing above sets the key, so the scene itself must have stored
        // it, while its logo was still playing.
        EXPECT_EQ(preferences.GetInt(game::Brand::kShownKey, 0), 1) << "the next start may skip it";
    }
}

// Without a press: the whole logo (2.4 s) the first time, a brief one (0.8 s) on later starts.
TEST(Brand, LaterStartsShowABriefLogo) {
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "a later start" : "the first start");
        testing_support::PresentationGame game;
        if (shownBefore) {
            game.Game().App().Prefs().SetInt(game::Brand::kShownKey, 1);
        }
        engine::SceneManager::Of(game.World()).LoadSceneNow("Brand");
        // 40 frames are 0.67 s, before either logo ends; 70 are 1.17 s, between the two; 170 are
        // 2.83 s, after both.
        game.Frames(40);
        EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Brand") << "the logo shows";
        game.Frames(30);
        EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(),
                  shownBefore ? "StartUp" : "Brand");
        game.Frames(100);
        EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "StartUp");
    }
}

} // namespace
