/*
 * Follows a scene change through the loading screen: the request, the exit transition that blocks
 * input, the load with its progress, and the new scene with a loading screen of its own. The tests
 * count scene_loaded events to tell whether and when a load happened, and the first Title load,
 * made by StartIn, is among them. Frames run at 60 to the second, so the 0.5 s exit transition
 * takes 30.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "tests/support/PresentationGame.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

using game::LoadingScreen;

// Scenes in the order they were loaded, with repeats, taken from the game's event log.
std::vector<std::string> LoadedScenes(testing_support::PresentationGame& game) {
    std::vector<std::string> scenes;
    for (const auto& line : game.Game().Events().Lines()) {
        if (line["event"] == "scene_loaded") {
            scenes.push_back(line["scene"]);
        }
    }
    return scenes;
}

int ScenesLoaded(testing_support::PresentationGame& game, const std::string& scene) {
    const auto scenes = LoadedScenes(game);
    return static_cast<int>(std::count(scenes.begin(), scenes.end(), scene));
}

// The title scene after its entry transition, loading through its loading screen.
class Loading : public ::testing::Test {
protected:
    // 31 frames are just over half a second, enough for the entry transition to end. A load asked
    // for before that would be ignored.
    Loading() {
        game.StartIn("Title");
        game.Frames(31);
    }
    // Looked up on each call, because the manager points to another screen once a new scene is in;
    // a reference kept across a load would outlive its object.
    LoadingScreen& Screen() { return *game::GameManager::Of(game.World()).m_game->m_loadingScreen; }

    testing_support::PresentationGame game;
};

TEST_F(Loading, EachSceneRegistersItsOwnLoadingScreen) {
    LoadingScreen* title = game::GameManager::Of(game.World()).m_game->m_loadingScreen.Get();
    ASSERT_NE(title, nullptr);
    // By identity: the new scene's screen may well be built in the memory the old one left.
    const engine::ObjectId titleId = game::GameManager::Of(game.World()).m_game->m_loadingScreen.Id();
    EXPECT_FALSE(title->m_isLoading);
    title->LoadScene("Title");
    game.Frames(40);
    EXPECT_NE(game::GameManager::Of(game.World()).m_game->m_loadingScreen.Get(), nullptr);
    EXPECT_NE(game::GameManager::Of(game.World()).m_game->m_loadingScreen.Id(), titleId)
        << "the new scene's own";
}

TEST_F(Loading, ExitTransitionBlocksInputThenLoadsTheFirstSceneAskedFor) {
    Screen().LoadScene("Brand");
    Screen().LoadScene("Title"); // the same frame: dropped
    engine::EventSystem* events = engine::EventSystem::Current(game.World());
    // No frame has run yet: input must be blocked from the moment of the call, or a second click
    // could slip in.
    EXPECT_FALSE(events->m_sendNavigationEvents);
    EXPECT_TRUE(Screen().m_clickBlocker->IsActiveSelf());
    // 29 frames are 0.48 s; the five more make 0.57 s, past the end of the transition.
    game.Frames(29);
    EXPECT_EQ(ScenesLoaded(game, "Brand"), 0) << "still in the 0.5 s exit transition";
    game.Frames(5);
    EXPECT_EQ(ScenesLoaded(game, "Brand"), 1);
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Brand");
}

TEST_F(Loading, ALoadAskedForWhilePausedStillCompletesAndTheNextSceneRunsUnpaused) {
    // With the time scale at 0 game time stands still, so the transition can finish only if it
    // does not depend on it.
    game.World().GetTime().SetTimeScale(0.0f);
    Screen().LoadScene("Title");
    game.Frames(40);
    EXPECT_EQ(ScenesLoaded(game, "Title"), 2);
    EXPECT_EQ(game.World().GetTime().TimeScale(), 1.0f);
}

TEST_F(Loading, ProgressShowsWholePercentsAndFillsTheBar) {
    // Slow the next load down to one step a frame, so its progress can be watched.
    engine::SceneManager::Of(game.World()).AddPreloader([](const engine::SceneData&) {
        std::vector<std::function<void()>> steps(
            9, [] { std::this_thread::sleep_for(std::chrono::milliseconds(9)); });
        return steps;
    });
    // The text and the bar belong to the scene that is about to go, so they may be used only until
    // the new one is in.
    LoadingScreen& screen = Screen();
    engine::Text& percent = *screen.m_loadingProgress;
    engine::Image& bar = *screen.m_loadingBar;
    screen.LoadScene("Title");
    std::set<std::string> shown;
    for (int frame = 0; frame < 60 && ScenesLoaded(game, "Title") == 1; ++frame) {
        game.Frames(1);
        // Asked again after the frame, and before the text is touched, since that very frame may
        // have replaced the scene.
        if (ScenesLoaded(game, "Title") == 1 && percent.GetObject().IsActiveInHierarchy()) {
            // Rounded down, so a fill of 0.456 has to read "45%".
            const int whole = static_cast<int>(std::floor(bar.m_fillAmount * 100.0f));
            EXPECT_EQ(percent.m_text, std::to_string(whole) + "%");
            shown.insert(percent.m_text);
        }
    }
    EXPECT_GE(shown.size(), 5u) << "the percentage moved along";
    EXPECT_EQ(ScenesLoaded(game, "Title"), 2);
}

TEST_F(Loading, ASceneThatCannotBeLoadedGivesTheCurrentOneBack) {
    engine::LogCapture log;
    Screen().LoadScene("Nowhere");
    game.Frames(70);
    EXPECT_TRUE(log.ContainsError("Nowhere"));
    EXPECT_FALSE(Screen().m_isLoading);
    EXPECT_FALSE(Screen().m_clickBlocker->IsActiveSelf());
    EXPECT_TRUE(engine::EventSystem::Current(game.World())->m_sendNavigationEvents);
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    // An unknown build index is refused within the call: the error and the idle state are checked
    // without running a frame.
    Screen().LoadScene(3);
    EXPECT_TRUE(log.ContainsError("No scene at build index 3"));
    EXPECT_FALSE(Screen().m_isLoading);
}

TEST(LoadingEntry, ALoadAskedForDuringTheEntryTransitionIsIgnored) {
    testing_support::PresentationGame game;
    game.StartIn("Title");
    game.Frames(10);
    game::GameManager::Of(game.World()).m_game->m_loadingScreen->LoadScene("Brand");
    // A whole second more, so a request that was merely put off until the transition's end would
    // show up as Brand.
    game.Frames(60);
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
}

TEST(StartUpFlow, BrandHandsOverToStartUp) {
    testing_support::PresentationGame game;
    engine::SceneManager::Of(game.World()).LoadSceneNow("Brand");
    // One second falls within the 2.4 s of a first logo; 120 frames more make three seconds, past
    // its end.
    game.Frames(60);
    EXPECT_EQ(ScenesLoaded(game, "StartUp"), 0) << "the logo shows for a while";
    game.Frames(120);
    EXPECT_EQ(ScenesLoaded(game, "StartUp"), 1);
}

} // namespace
