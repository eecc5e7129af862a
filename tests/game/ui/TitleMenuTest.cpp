#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "tests/support/PresentationGame.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The real title scene, entered as the command line's --scene Title enters it, with a save file that
// holds 42 boxes, driven by injected keys, mouse and gamepad.
class TitleMenu : public ::testing::Test {
protected:
    static constexpr int64_t kPad = 5;
    static constexpr int kEntryFrames = 31; // the loading screen's entry transition, 0.5 s

    TitleMenu() {
        game::SaveData::Save save;
        save.m_boxesCollected = 42;
        game.Game().Folder().Write("data/" + std::string(game::SaveData::kFileName), save.ToJsonText());
        game.StartIn("Title");
        game.Frames(kEntryFrames);
        events = engine::EventSystem::Current(game.World());
    }

    engine::SceneObject& Find(const std::string& path) {
        return *game.World().Find("TitleCanvas")->FindChild(path);
    }
    engine::SceneObject* Selected() { return events->CurrentSelectedGameObject(); }
    std::string SelectedName() { return Selected() != nullptr ? Selected()->Name() : "nothing"; }
    void Press(SDL_Scancode key) {
        game.Input().KeyDown(key);
        game.Frames(1);
        game.Input().KeyUp(key);
        game.Frames(1);
    }
    void PressPad(SDL_GameControllerButton button) {
        game.Input().GamepadButton(kPad, button, true);
        game.Frames(1);
        game.Input().GamepadButton(kPad, button, false);
        game.Frames(1);
    }
    int SoundsNamed(const char* clip) {
        const auto& played = game.Game().Audio().History();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
    }

    testing_support::PresentationGame game;
    engine::EventSystem* events = nullptr;
};

TEST_F(TitleMenu, ShowsTheSavedBoxCountPlaysTheTitleMusicAndShowsTheCursor) {
    EXPECT_EQ(Find("TitleMenu/BoxCounter/Count").GetComponent<engine::Text>()->m_text, "42");
    ASSERT_FALSE(game.Game().Audio().History().empty());
    EXPECT_EQ(game.Game().Audio().History().front().clip, "Title");
    EXPECT_TRUE(game.Game().Audio().History().front().loop);
    EXPECT_TRUE(game.Systems().input.CursorVisible());
    EXPECT_EQ(SelectedName(), "Play");
}

TEST_F(TitleMenu, ChildMenuHidesTheParentAndCancelBringsBackItsSelection) {
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(SelectedName(), "Weapons");
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Find("WeaponsMenu").IsActiveSelf());
    EXPECT_FALSE(Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(SelectedName(), "Back") << "the child's default";
    EXPECT_EQ(SoundsNamed("UI_Button"), 1);
    game.Frames(2);
    EXPECT_TRUE(Find("WeaponsMenu").IsActiveSelf()) << "the opening press did not press Back";
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Find("WeaponsMenu").IsActiveSelf());
    EXPECT_TRUE(Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(SelectedName(), "Weapons") << "remembered";

    Find("TitleMenu").GetComponent<game::MainMenu>()->ClearLastSelected();
    Press(SDL_SCANCODE_RETURN); // opens the weapons menu again
    Press(SDL_SCANCODE_RETURN); // its Back button returns
    EXPECT_TRUE(Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(SelectedName(), "Play") << "forgotten: the default";
}

TEST_F(TitleMenu, CancelOnTheTitleLeavesItOpen) {
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Find("TitleMenu").IsActiveSelf());
    EXPECT_FALSE(game.Game().App().QuitRequested());
}

TEST_F(TitleMenu, AClickOnEmptySpaceClearsTheSelectionAndAnArrowBringsTheDefault) {
    Press(SDL_SCANCODE_DOWN);
    game.Input().Click({20.0f, 300.0f});
    game.Frames(1);
    EXPECT_EQ(Selected(), nullptr);
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(SelectedName(), "Play");
}

TEST_F(TitleMenu, MouseClicksOpenMenusAndQuit) {
    game.Input().Click(testing_support::PresentationGame::CenterOf(Find("TitleMenu/Buttons/Settings")));
    game.Frames(2);
    EXPECT_TRUE(Find("SettingsMenu").IsActiveSelf());
    game.Input().Click(testing_support::PresentationGame::CenterOf(Find("SettingsMenu/Panel/Back")));
    game.Frames(2);
    EXPECT_TRUE(Find("TitleMenu").IsActiveSelf());
    game.Input().Click(testing_support::PresentationGame::CenterOf(Find("TitleMenu/Buttons/Quit")));
    game.Frames(1);
    EXPECT_TRUE(game.Game().App().QuitRequested());
}

TEST_F(TitleMenu, KeysTappedWithinOneFrameEachMoveTheSelection) {
    // Down and up in the same frame, ten times: Play, Weapons, Settings, Quit and back, and again.
    const SDL_Scancode taps[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP,
                                 SDL_SCANCODE_UP,   SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                                 SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN};
    const char* expected[] = {"Weapons", "Settings", "Quit", "Settings", "Weapons",
                              "Play",    "Weapons",  "Settings", "Weapons", "Settings"};
    for (size_t i = 0; i < std::size(taps); ++i) {
        game.Input().Tap(taps[i]);
        game.Frames(1);
        EXPECT_EQ(SelectedName(), expected[i]) << "after tap " << i + 1;
    }
}

TEST_F(TitleMenu, TheMovingMouseSelectsWhatItPointsAtSoOneButtonIsLitAndEnterPressesIt) {
    auto state = [&](const char* button) {
        return Find(std::string("TitleMenu/Buttons/") + button).GetComponent<engine::Button>()->CurrentState();
    };
    using State = engine::Selectable::State;
    game.Input().MouseMove(testing_support::PresentationGame::CenterOf(Find("TitleMenu/Buttons/Settings")));
    game.Frames(1);
    EXPECT_EQ(SelectedName(), "Settings");
    EXPECT_EQ(state("Play"), State::Normal);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(SelectedName(), "Weapons");
    EXPECT_EQ(state("Settings"), State::Normal) << "hovered but no longer chosen: not lit";
    EXPECT_EQ(state("Weapons"), State::Selected);
    game.Frames(5);
    EXPECT_EQ(SelectedName(), "Weapons") << "a resting mouse does not take the selection back";
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Find("WeaponsMenu").IsActiveSelf()) << "Enter acts on what is lit";
}

TEST_F(TitleMenu, GamepadNavigatesSubmitsAndCancels) {
    game.Input().GamepadAdded(kPad);
    game.Frames(1);
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(SelectedName(), "Settings");
    PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Find("SettingsMenu").IsActiveSelf());
    PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Find("TitleMenu").IsActiveSelf());
    game.Input().GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 1.0f); // the stick pushed down
    game.Frames(1);
    EXPECT_EQ(SelectedName(), "Quit");
}

TEST_F(TitleMenu, NoMenuReactsDuringATransition) {
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RETURN); // the weapon menu's place
    ASSERT_TRUE(Find("WeaponsMenu").IsActiveSelf());
    game::GameManager::m_game->m_loadingScreen->LoadScene("Title");
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Find("WeaponsMenu").IsActiveSelf()) << "cancel is not heard while the screen changes";
    game.Input().Click(testing_support::PresentationGame::CenterOf(Find("WeaponsMenu/Panel/Back")));
    game.Frames(1);
    EXPECT_TRUE(Find("WeaponsMenu").IsActiveSelf()) << "nor a click, which the blocker takes";
}

TEST_F(TitleMenu, PlayStartsTheFirstStageThroughTheLoadingScreen) {
    Press(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 240 && game.World().Scenes().ActiveSceneName() != "Dream_0"; ++i) {
        game.Frames(1);
    }
    EXPECT_EQ(game.World().Scenes().ActiveSceneName(), "Dream_0");
}

} // namespace
