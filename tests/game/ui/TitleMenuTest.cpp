/*
 * Plays through the title menu of the real title scene: what it shows at the start, how the
 * selection moves, and how the child menus open and close. Input comes from keys, mouse, touch and
 * pad, and the checks look at the selected object and at which menu is active. A parent menu is
 * hidden while its child is open and remembers its selection for the return. The last two tests
 * cover the times when a screen transition must keep input away from the menus.
 */
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "tests/support/TitleScene.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// The title menu of the real title scene, with a save file that holds 42 boxes.
class TitleMenu : public ::testing::Test {
protected:
    // Static because it is called while the fixture's own member is being initialised. The save
    // has to exist before the scene is built, as the counter shows its number from the start.
    static game::SaveData::Save BoxesSave() {
        game::SaveData::Save save;
        save.m_boxesCollected = 42;
        return save;
    }

    testing_support::TitleScene title{BoxesSave()};
};

TEST_F(TitleMenu, ShowsTheSavedBoxCountTheVersionPlaysTheTitleMusicAndShowsTheCursor) {
    EXPECT_EQ(title.Get<engine::Text>("TitleMenu/BoxCounter/Count").m_text, "42");
    EXPECT_EQ(title.Get<engine::Text>("TitleMenu/Version").m_text, "v" + title.Game().Game().App().Version());
    // Stops the test before front() is used on an empty history.
    ASSERT_FALSE(title.Game().Game().Audio().History().empty());
    // The front entry is the first sound played in the run, so the title music has to come before
    // any other sound.
    EXPECT_EQ(title.Game().Game().Audio().History().front().clip, "Title");
    EXPECT_TRUE(title.Game().Game().Audio().History().front().loop);
    EXPECT_TRUE(title.Game().Systems().input.CursorVisible());
    EXPECT_EQ(title.SelectedName(), "Play");
}

TEST_F(TitleMenu, ChildMenuHidesTheParentAndCancelBringsBackItsSelection) {
    title.Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title.SelectedName(), "Weapons");
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(title.Find("WeaponsMenu").IsActiveSelf());
    EXPECT_FALSE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(title.SelectedName(), "Weapon") << "the child's default";
    // Moving down and pressing Return together gave one button sound, so the move does not play
    // this one.
    EXPECT_EQ(title.SoundsNamed("UI_Button"), 1);
    // Weapon is now selected in the child menu. Were the same Return heard there a second time,
    // the menu could act or close within these frames.
    title.Game().Frames(2);
    EXPECT_TRUE(title.Find("WeaponsMenu").IsActiveSelf()) << "the opening press did not act inside it";
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(title.Find("WeaponsMenu").IsActiveSelf());
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(title.SelectedName(), "Weapons") << "remembered";

    // Clears only what is remembered for the next return. The selection on the screen is still
    // Weapons, which is why the Return below opens that menu again. After Back the title has
    // nothing to restore and falls back to Play.
    title.Get<game::MainMenu>("TitleMenu").ClearLastSelected();
    title.Press(SDL_SCANCODE_RETURN); // opens the weapon menu again
    title.Press(SDL_SCANCODE_DOWN);   // to its Back button
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_EQ(title.SelectedName(), "Play") << "forgotten: the default";
}

TEST_F(TitleMenu, CancelOnTheTitleLeavesItOpen) {
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_FALSE(title.Game().Game().App().QuitRequested());
}

TEST_F(TitleMenu, AClickOnEmptySpaceClearsTheSelectionAndAnArrowBringsTheDefault) {
    title.Press(SDL_SCANCODE_DOWN);
    // A point away from the buttons. The click selects nothing and also drops the Weapons
    // selection made above.
    title.Input().Click({20.0f, 300.0f});
    title.Game().Frames(1);
    EXPECT_EQ(title.Selected(), nullptr);
    // With nothing selected there is no place to move from, so the first arrow only brings back
    // Play and does not go on to Weapons.
    title.Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title.SelectedName(), "Play");
}

TEST_F(TitleMenu, MouseAndTouchOpenEveryMenuAndQuit) {
    const std::pair<const char*, const char*> menus[] = {
        {"Play", "PlayMenu"}, {"Weapons", "WeaponsMenu"}, {"Settings", "SettingsMenu"}};
    for (const auto& [button, menu] : menus) {
        title.Click(std::string("TitleMenu/Buttons/") + button);
        EXPECT_TRUE(title.Find(menu).IsActiveSelf()) << menu;
        // Opens by mouse and goes back by touch, so both are tried on every menu, and each round
        // ends on the title where the next one starts.
        title.Tap(std::string(menu) + "/Panel/Back");
        EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf()) << menu;
    }
    // Kept to the end because it asks the whole application to quit.
    title.Click("TitleMenu/Buttons/Quit");
    EXPECT_TRUE(title.Game().Game().App().QuitRequested());
}

TEST_F(TitleMenu, KeysTappedWithinOneFrameEachMoveTheSelection) {
    // Down and up in the same frame, ten times: Play, Weapons, Settings, Quit and back, and again.
    const SDL_Scancode taps[] = {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP,
                                 SDL_SCANCODE_UP,   SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                                 SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN};
    const char* expected[] = {"Weapons", "Settings", "Quit",     "Settings", "Weapons",
                              "Play",    "Weapons",  "Settings", "Weapons",  "Settings"};
    for (size_t i = 0; i < std::size(taps); ++i) {
        // Both the press and the release arrive before the single frame that follows. Input that
        // looked only at which keys are held at the frame would find none and miss the tap. The
        // path turns round at Quit and at Play, so it says nothing about going past either end.
        title.Input().Tap(taps[i]);
        title.Game().Frames(1);
        EXPECT_EQ(title.SelectedName(), expected[i]) << "after tap " << i + 1;
    }
}

TEST_F(TitleMenu, TheMovingMouseSelectsWhatItPointsAtSoOneButtonIsLitAndEnterPressesIt) {
    auto state = [&](const char* button) {
        return title.Get<engine::Button>(std::string("TitleMenu/Buttons/") + button).CurrentState();
    };
    using State = engine::Selectable::State;
    // A real movement of the mouse selects the button under it, and Play, selected until now, must
    // go back to its normal look.
    title.Input().MouseMove(
        testing_support::PresentationGame::CenterOf(title.Find("TitleMenu/Buttons/Settings")));
    title.Game().Frames(1);
    EXPECT_EQ(title.SelectedName(), "Settings");
    EXPECT_EQ(state("Play"), State::Normal);
    // The pointer still rests on Settings. The key takes the selection to Weapons all the same,
    // and the hovered button must not stay lit beside it.
    title.Press(SDL_SCANCODE_UP);
    EXPECT_EQ(title.SelectedName(), "Weapons");
    EXPECT_EQ(state("Settings"), State::Normal) << "hovered but no longer chosen: not lit";
    EXPECT_EQ(state("Weapons"), State::Selected);
    title.Game().Frames(5);
    EXPECT_EQ(title.SelectedName(), "Weapons") << "a resting mouse does not take the selection back";
    // PointerPlaced gives the pointer a new position without a movement by the player. It now lies
    // over Quit, yet Weapons stays selected, so Return opens the weapon menu and does not quit the
    // game.
    title.Input().PointerPlaced(
        testing_support::PresentationGame::CenterOf(title.Find("TitleMenu/Buttons/Quit")));
    title.Game().Frames(2);
    EXPECT_EQ(title.SelectedName(), "Weapons") << "nor does a window moving under it (full screen in or out)";
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(title.Find("WeaponsMenu").IsActiveSelf()) << "Enter acts on what is lit";
}

TEST_F(TitleMenu, GamepadNavigatesSubmitsAndCancels) {
    title.Input().GamepadAdded(testing_support::TitleScene::kPad);
    title.Game().Frames(1);
    title.PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    title.PressPad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(title.SelectedName(), "Settings");
    title.PressPad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(title.Find("SettingsMenu").IsActiveSelf());
    title.PressPad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    // The vertical axis is positive downwards in SDL. The title remembered Settings when B brought
    // it back, so one step down reaches Quit.
    title.Input().GamepadAxis(testing_support::TitleScene::kPad, SDL_CONTROLLER_AXIS_LEFTY,
                              1.0f); // pushed down
    title.Game().Frames(1);
    EXPECT_EQ(title.SelectedName(), "Quit");
}

TEST_F(TitleMenu, NoMenuReactsDuringATransition) {
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RETURN); // the weapon menu
    ASSERT_TRUE(title.Find("WeaponsMenu").IsActiveSelf());
    // Starts a transition while the weapon menu is open. No frame is run in between, so the Escape
    // below already falls into it.
    game::GameManager::Of(title.Game().World()).m_game->m_loadingScreen->LoadScene("Title");
    title.Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(title.Find("WeaponsMenu").IsActiveSelf()) << "cancel is not heard while the screen changes";
    // Clicks where the Back button is. It would close the menu if the click got through.
    title.Input().Click(testing_support::PresentationGame::CenterOf(title.Find("WeaponsMenu/Panel/Back")));
    title.Game().Frames(1);
    EXPECT_TRUE(title.Find("WeaponsMenu").IsActiveSelf()) << "nor a click, which the blocker takes";
}

TEST(TitleEntry, KeysDuringTheEntryTransitionOpenNothing) {
    // The title menu's own input delay ends after a frame; the transition must still hold the keys off.
    testing_support::TitleScene title({}, false);
    title.Game().Frames(3);
    title.Press(SDL_SCANCODE_DOWN);
    title.Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(title.Find("TitleMenu").IsActiveSelf());
    EXPECT_FALSE(title.Find("WeaponsMenu").IsActiveSelf());
    // Still Play, so the Down was ignored as well as the Return.
    EXPECT_EQ(title.SelectedName(), "Play");
    // Waits out the transition and then repeats the same key, which shows that it was only held
    // off and the menu itself works.
    title.Game().Frames(testing_support::TitleScene::kEntryFrames);
    title.Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(title.SelectedName(), "Weapons") << "and lets them through once it ends";
}

} // namespace
