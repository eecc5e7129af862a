/*
 * Plays the start of the game against fakes: the consent scene, the link file, and the component
 * that registers with a service and releases it. The consent tests load the scene in a real game
 * world, run frames, act through the keyboard or mouse, and then read the preferences, the event
 * lines and the active scene. The service tests compare the ordered call list that the fakes
 * record. State moves only when frames run, so what a test wants in place at the start is set
 * before the first frame.
 */
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/services/Main.h"
#include "game/services/PrivacyScene.h"
#include "game/services/Xml.h"
#include "tests/game/services/ServiceFakes.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Succeeded;

using Calls = std::vector<std::string>;

// Copies the matching lines in log order. The result may be empty, so a caller that indexes it
// needs at least one match.
std::vector<engine::Json> Events(testing_support::TestGame& game, const std::string& name) {
    std::vector<engine::Json> lines;
    for (const auto& line : game.Events().Lines()) {
        if (line["event"] == name) {
            lines.push_back(line);
        }
    }
    return lines;
}

class Consent : public ::testing::Test {
protected:
    // Called by the tests themselves and not from SetUp, because the test over stored values
    // builds its own game for each row.
    void Start() {
        engine::SceneManager::Of(game.World()).LoadSceneNow("Privacy");
        game.Frames(2);
    }
    engine::SceneObject* Panel() { return game.World().Find("Consent"); }
    // The preferences as a new start reads them from the file.
    int32_t StoredConsent() {
        // A second Preferences object is built over the same file, so a value that was set in
        // memory but not yet saved would come back as the default 0.
        return engine::Preferences(game.Game().App().Prefs().File()).GetInt("privacy", 0);
    }

    testing_support::PresentationGame game;
};

TEST_F(Consent, AgreeingStoresTheConsentOnDiskAndGoesOnToTheLogo) {
    Start();
    ASSERT_NE(Panel(), nullptr) << "a first start asks";
    // The selection matters for the next step: Return goes to the selected object, so this also
    // shows that the key press means consent.
    EXPECT_EQ(engine::EventSystem::Current(game.World())->CurrentSelectedGameObject()->Name(), "Agree");
    game.Input().Tap(SDL_SCANCODE_RETURN);
    game.Frames(2);
    EXPECT_EQ(StoredConsent(), 1) << "written at once, not only at exit";
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Brand");
    ASSERT_EQ(Events(game.Game(), "consent").size(), 1u);
    EXPECT_EQ(Events(game.Game(), "consent")[0]["agreed"], true);
}

TEST_F(Consent, DecliningQuitsAndStoresNothing) {
    Start();
    game.Input().Click(testing_support::PresentationGame::CenterOf(*game.World().Find("Decline")));
    game.Frames(2);
    EXPECT_TRUE(game.Game().App().QuitRequested());
    // HasKey and not GetInt: a stored 0 would read the same as no value at all.
    EXPECT_FALSE(game.Game().App().Prefs().HasKey("privacy"));
    EXPECT_EQ(Events(game.Game(), "consent")[0]["agreed"], false);
}

TEST_F(Consent, OnlyAStoredOnePassesStraightOn) {
    // Only exactly 1 counts as consent. The row with 2 would fail if the scene merely tested for a
    // value other than zero.
    for (const auto& [stored, asks] : {std::pair{1, false}, std::pair{0, true}, std::pair{2, true}}) {
        // A new game for each row, so no preference or scene is carried over from the row before.
        // The value has to be stored before the scene loads, since the frames that follow decide
        // on it.
        testing_support::PresentationGame run;
        run.Game().App().Prefs().SetInt("privacy", stored);
        engine::SceneManager::Of(run.World()).LoadSceneNow("Privacy");
        run.Frames(2);
        EXPECT_EQ(engine::SceneManager::Of(run.World()).ActiveSceneName(), asks ? "Privacy" : "Brand")
            << stored;
        EXPECT_EQ(run.World().Find("Consent") != nullptr, asks) << stored;
    }
}

TEST(LinkFile, WrittenOnceAndNeverOverwritten) {
    const testing_support::TempDir folder;
    ASSERT_TRUE(game::Xml::WriteOnce(folder.Path()));
    const auto path = folder.Path() / game::Xml::kFileName;
    const auto text = engine::ReadTextFile(path);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(R"(<Object>)"), std::string::npos);
    EXPECT_NE(text->find(R"(<Message Id="1">)"), std::string::npos);
    const auto contents = text->find(R"(<Contents Name="Any">One More Try!</Contents>)");
    const auto mission = text->find(R"(<Mission Task="First">Just Do It!</Mission>)");
    // Both searches are checked before their order: npos is the largest size_t, so a missing
    // mission alone would still satisfy the less-than below.
    EXPECT_NE(contents, std::string::npos);
    EXPECT_NE(mission, std::string::npos);
    EXPECT_LT(contents, mission);

    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(path, "mine")));
    // True means that the file is there, not that this call wrote it: the second call succeeds and
    // leaves "mine" untouched.
    EXPECT_TRUE(game::Xml::WriteOnce(folder.Path()));
    EXPECT_EQ(*engine::ReadTextFile(path), "mine");
}

TEST(LinkFile, AFolderThatCannotBeWrittenIsLogged) {
    const testing_support::TempDir folder;
    // A file where the folder should be: nothing can be written below it, whoever runs the test.
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(folder.Path() / "taken", "")));
    engine::LogCapture log;
    EXPECT_FALSE(game::Xml::WriteOnce(folder.Path() / "taken" / "data"));
    EXPECT_TRUE(log.ContainsError("link.xml"));
}

// Members are built in declaration order before the constructor body runs, so the fakes are
// already attached to the world when the component is added. The single frame then starts it, and
// its start calls are in the list before a test begins.
class SecondStore : public ::testing::Test {
protected:
    SecondStore() {
        engine::SceneObject& object = game.World().CreateObject("Main");
        main = &object.AddComponent<game::Main>();
        game.Frames(1);
    }
    bool Quit() { return game.Game().App().QuitRequested(); }

    testing_support::PresentationGame game;
    testing_support::FakeServices fakes{game.World()};
    game::Main* main = nullptr;
    engine::LogCapture log;
};

TEST_F(SecondStore, StartsWithTheRegistrationAndReleasesWhenDestroyed) {
    EXPECT_EQ(fakes.log.calls, (Calls{"sdk.Initialize 12345 0", "sdk.SetDebugMode on"}));
    game.World().Destroy(main->GetObject());
    // The frame lets the destruction finish before the list is read. From here on main no longer
    // points to a live component.
    game.Frames(1);
    EXPECT_EQ(fakes.log.calls.back(), "sdk.Release");
}

TEST_F(SecondStore, TheExitCodeQuitsOnlyWithALaunchActivity) {
    // Drops the calls made at the start, so the lists below hold only what the listener causes.
    fakes.log.calls.clear();
    fakes.sdk->listener(100, "user");
    fakes.sdk->listener(77, "other");
    // Two messages, one call: 100 asks for the current user, 77 does nothing.
    EXPECT_EQ(fakes.log.calls, (Calls{"sdk.CurrentUser"}));
    EXPECT_FALSE(Quit());
    fakes.sdk->launchActivity = false;
    fakes.sdk->listener(2005, "exit");
    // The list is cumulative. Without a launch activity, 2005 adds FinishActivity and then
    // ExitLaunchActivity, and the game goes on; the same code with one quits.
    EXPECT_EQ(fakes.log.calls, (Calls{"sdk.CurrentUser", "sdk.FinishActivity", "sdk.ExitLaunchActivity"}));
    EXPECT_FALSE(Quit());
    fakes.sdk->launchActivity = true;
    fakes.sdk->listener(2005, "exit");
    EXPECT_TRUE(Quit());
}

TEST_F(SecondStore, TheBackKeyQuits) {
    game.Input().Tap(SDL_SCANCODE_ESCAPE);
    game.Frames(1);
    EXPECT_TRUE(Quit());
    EXPECT_EQ(fakes.log.calls.back(), "sdk.ExitLaunchActivity");
}

TEST(SecondStoreNeverStarted, ReleasesNothing) {
    testing_support::PresentationGame game;
    testing_support::FakeServices fakes{game.World()};
    game.World().CreateObject("Main").AddComponent<game::Main>();
    // Torn down before its first frame (a scene left at once), so before it started the service.
    game.World().DestroySceneObjects();
    // Frames after the teardown would bring out a late start or release. The empty list rules out
    // both.
    game.Frames(2);
    EXPECT_TRUE(fakes.log.calls.empty());
}

} // namespace
