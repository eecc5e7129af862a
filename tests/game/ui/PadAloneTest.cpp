/*
 * Plays the game from the consent page through sign-in, menus and a stage to quitting, with a
 * virtual SDL pad as the only input. The test is a table of steps, each with an action and a
 * condition that has to come true within a number of frames. The steps build on each other: each
 * starts from the scene, the selected button and the stick positions the one before it left. The
 * fixture's helpers answer even when a scene has no menu, stage or player, because conditions are
 * also asked in the middle of scene changes.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Presentation.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "game/round/GameSceneManager.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreServices.h"
#include "tests/support/EnvScope.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/VirtualPad.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The whole game from a first start, driven by nothing but a gamepad that SDL itself reports: SDL's
// virtual joystick, read through the game's own SDL input source, with SDL's dummy video driver so
// that no display is needed.
class PadAlone : public ::testing::Test {
protected:
    // The source joins the input system before the pad is plugged in and before the first scene
    // loads, so the pad is there when the consent page opens.
    PadAlone() {
        game::StoreServices::AddDesktop(game.World(), game.Game().App(), game.Game().Assets());
        sdl = std::make_unique<engine::SdlInputSource>(
            nullptr, game.Systems().screen, 1.0f, game.Game().Folder().Path() / "no-mappings.txt", nullptr);
        game.Systems().input.AddSource(*sdl);
        pad = std::make_unique<testing_support::VirtualPad>();
        engine::SceneManager::Of(game.World()).LoadSceneNow("Privacy");
    }
    // The pad goes first, then the source leaves the input system while both still exist. Members
    // are destroyed in reverse order, so without this the source would be gone before the game
    // that reads it.
    ~PadAlone() override {
        pad.reset();
        game.Systems().input.RemoveSource(*sdl);
    }

    // A button held for a frame, then let go for a frame.
    void Press(SDL_GameControllerButton button, int times = 1) {
        // The frame after the release keeps repeated presses apart; without it two presses of the
        // d-pad would look like one held button.
        for (int i = 0; i < times; ++i) {
            pad->SetButton(button, true);
            game.Frames(1);
            pad->SetButton(button, false);
            game.Frames(1);
        }
    }
    std::string Scene() { return engine::SceneManager::Of(game.World()).ActiveSceneName(); }
    engine::EventSystem* Events() { return engine::EventSystem::Current(game.World()); }
    std::string Selected() {
        // Gives "nothing" when there is no event system or no selection, so conditions can compare
        // names without checking for null.
        engine::EventSystem* events = Events();
        engine::SceneObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
        return selected != nullptr ? selected->Name() : "nothing";
    }
    // A menu that is open and listens (no transition holds its navigation back).
    bool Open(const char* menu) {
        engine::SceneObject* object = game.World().Find(menu);
        return object != nullptr && object->IsActiveInHierarchy() && Events() != nullptr &&
               Events()->m_sendNavigationEvents;
    }
    game::GameSceneManager* Stage() { return game.World().FindComponent<game::GameSceneManager>(); }
    game::Player* Player() { return Stage() != nullptr ? Stage()->m_player.Get() : nullptr; }

    // Declared before game and sdl, so the video driver is set before either is built and restored
    // after both are gone.
    testing_support::EnvScope video{"SDL_VIDEODRIVER", "dummy"};
    testing_support::PresentationGame game;
    std::unique_ptr<engine::SdlInputSource> sdl;
    std::unique_ptr<testing_support::VirtualPad> pad;
};

TEST_F(PadAlone, GoesFromTheConsentToAStageAndBackToTheTitleAndQuits) {
    // Written when the stage is reached and read by the step after it, to measure how far the
    // stick has moved the player.
    float startX = 0.0f;
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> reached;
        // Two seconds at 60 frames a second; steps that wait for the logo or a scene change set a
        // longer limit.
        int maxFrames = 120;
    };
    const Step steps[] = {
        {"the consent asks, Agree selected", [] {},
         [&] { return game.World().Find("Consent") != nullptr && Selected() == "Agree"; }},
        {"A agrees", [&] { Press(SDL_CONTROLLER_BUTTON_A); }, [&] { return Scene() == "Brand"; }},
        {"the logo plays and the sign-in shows", [] {},
         [&] {
             return game.World().FindComponent<game::SignInScreen>() != nullptr && Selected() != "nothing";
         },
         600},
        {"A types the selected on-screen key", [&] { Press(SDL_CONTROLLER_BUTTON_A); },
         [&] { return !game.World().FindComponent<game::SignInScreen>()->Name().empty(); }},
        {"the d-pad moves over the keys and A types another",
         [&] {
             Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
             Press(SDL_CONTROLLER_BUTTON_A);
         },
         [&] { return game.World().FindComponent<game::SignInScreen>()->Name().size() == 2; }},
        {"Start goes to Confirm", [&] { Press(SDL_CONTROLLER_BUTTON_START); },
         [&] { return Selected() == "Confirm"; }},
        {"A signs in: the title", [&] { Press(SDL_CONTROLLER_BUTTON_A); },
         [&] { return Scene() == "Title" && Open("TitleMenu") && Selected() == "Play"; }, 300},
        {"down twice and A: the settings",
         [&] {
             // The title opens on Play, and two presses down reach Settings. Coming back with B
             // keeps Settings selected, so the later step needs two presses up to be on Play
             // again.
             Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
             Press(SDL_CONTROLLER_BUTTON_A);
         },
         [&] { return Open("SettingsMenu"); }},
        {"B goes back to the title, Settings still selected", [&] { Press(SDL_CONTROLLER_BUTTON_B); },
         [&] { return Open("TitleMenu") && Selected() == "Settings"; }},
        {"up twice and A: the stage menu",
         [&] {
             Press(SDL_CONTROLLER_BUTTON_DPAD_UP, 2);
             Press(SDL_CONTROLLER_BUTTON_A);
         },
         [&] { return Open("PlayMenu"); }},
        {"A on the stage starts it", [&] { Press(SDL_CONTROLLER_BUTTON_A); },
         [&] {
             // The scene and the player are checked first, since the player is null until the
             // stage has been built.
             if (Scene() != "Dream_0" || Player() == nullptr || !Open("Stage")) {
                 return false;
             }
             startX = Player()->GetTransform().Position().x;
             return true;
         },
         300},
        {"the left stick moves the player", [&] { pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f); },
         [&] { return Player()->GetTransform().Position().x > startX + 1.0f; }},
        {"the right stick aims and the right trigger fires",
         [&] {
             // The stick was left pushed by the step before, because its condition needed the
             // player to keep moving; it is let go here.
             pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
             pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
             pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
         },
         [&] {
             // A cooldown above zero shows that a shot was fired.
             const game::Weapon* weapon = Player()->m_weapon.Get();
             return weapon != nullptr && weapon->m_coolDown > 0.0f;
         }},
        {"Start pauses",
         [&] {
             // Stick and trigger come to rest a frame before Start, so that no aim or fire is held
             // into the pause menu.
             pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
             pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
             game.Frames(1);
             Press(SDL_CONTROLLER_BUTTON_START);
         },
         [&] { return Stage()->m_paused && Open("PauseMenu") && Selected() == "Resume"; }},
        {"down twice and A on Quit: back to the title",
         [&] {
             Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
             Press(SDL_CONTROLLER_BUTTON_A);
         },
         [&] { return Scene() == "Title" && Open("TitleMenu") && Selected() == "Play"; }, 300},
        {"down three times and A on Quit: the game quits",
         [&] {
             Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 3);
             Press(SDL_CONTROLLER_BUTTON_A);
         },
         [&] { return game.Game().App().QuitRequested(); }},
    };
    for (const Step& step : steps) {
        step.act();
        int frames = 0;
        // Asked before any frame runs, so a condition already true costs none; otherwise at most
        // maxFrames go by.
        while (!step.reached() && frames++ < step.maxFrames) {
            game.Frames(1);
        }
        // A missed step ends the test, as the later ones would act on the wrong screen. The
        // condition is asked once more here with no frame in between, so asking must not change
        // its answer: the stage step just stores the same startX again.
        ASSERT_TRUE(step.reached()) << step.what << " (scene " << Scene() << ", selected " << Selected()
                                    << ")";
    }
    // The default is 0, so a 1 shows that pressing Agree at the start was stored.
    EXPECT_EQ(game.Game().App().Prefs().GetInt("privacy", 0), 1);
}

} // namespace
