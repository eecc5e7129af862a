/*
 * Runs the start-up scene with fake login, kit and service objects and follows the player from
 * login to the title or to the end of the game. A remembered login or a new sign-in gives the user
 * id with which the kit is started, and only after the age limit and the entry call does the title
 * load. The tests set the fakes first, then load the scene and run frames, and afterwards compare
 * the recorded calls, the component's label, the event lines and the active scene. Kit messages
 * are sent by calling the handler stored in the fake, so they need a start that has already run.
 */
#include "game/services/StoreLogin.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/QuitNotice.h"
#include "tests/game/services/ServiceFakes.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Gives one field of each matching event as text. A string is taken without its quotes, so the
// kind reads as remembered; any other value is dumped as JSON, so 3 becomes "3".
std::vector<std::string> Events(testing_support::TestGame& game, const std::string& name,
                                const std::string& field) {
    std::vector<std::string> values;
    for (const auto& line : game.Events().Lines()) {
        if (line["event"] == name) {
            values.push_back(line[field].is_string() ? line[field].get<std::string>() : line[field].dump());
        }
    }
    return values;
}

class Login : public ::testing::Test {
protected:
    // Looked up anew through the game manager on each call, so it works only after a scene with
    // that manager has loaded. It still works in the title, because the start-up objects live on.
    game::StoreLogin& Component() { return *game::GameManager::Of(game.World()).m_game->m_storeLogin; }
    bool Quit() { return game.Game().App().QuitRequested(); }
    void Start(int frames = 150) {
        engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
        game.Frames(frames);
    }

    testing_support::PresentationGame game;
    testing_support::FakeServices fakes{game.World()};
    engine::LogCapture log;
};

TEST_F(Login, ARememberedLoginStartsTheKitForTheProfileAndLoadsTheTitle) {
    // Set before the load, since the login is asked during the frames that Start runs.
    fakes.login->remembered = true;
    Start();
    // The whole list is compared, so order and absence count too: the kit is initialized before
    // the token is read, the profile's id is handed to StartUp, and no store sign-in appears.
    EXPECT_EQ(fakes.log.calls,
              (Calls{"login.Initialize", "kit.Initialize abcdefghij01234567", "login.CurrentAccessToken",
                     "login.CurrentProfile", "kit.StartUp store open-id-1", "kit.CurrentAgeLimit",
                     "kit.EnterGame"}));
    EXPECT_TRUE(Component().useStoreLogin);
    EXPECT_EQ(Component().userIdentifier, "open-id-1");
    EXPECT_EQ(Component().age, "16");
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    EXPECT_NE(game.World().Find("GameManager"), nullptr) << "the start-up objects live on";
    EXPECT_TRUE(engine::EventSystem::Current(game.World())->m_sendNavigationEvents)
        << "the title takes input";
    EXPECT_EQ(Events(game.Game(), "login", "kind"), (std::vector<std::string>{"remembered"}));
    bool loggedIn = false;
    for (const auto& line : log.Lines()) {
        loggedIn |= line.text == "已登录";
    }
    EXPECT_TRUE(loggedIn);
}

TEST_F(Login, WithoutARememberedLoginTheStoreSignInRunsAndTheTitleFollows) {
    // Start is not used here: the text has to be attached after the scene has created the
    // component and before the first frame runs.
    engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    engine::SceneObject& line = game.World().CreateObject("Line");
    // Without this the line would go away with the start-up scene, and the text is read after the
    // title has loaded.
    game.World().MarkPersistent(line);
    auto& text = line.AddComponent<engine::Text>();
    text.SetText("log");
    Component().test = &text;
    game.Frames(150);
    // No profile is read on this path; the id object-7 comes from the sign-in itself.
    EXPECT_EQ(fakes.log.calls, (Calls{"login.Initialize", "kit.Initialize abcdefghij01234567",
                                      "login.CurrentAccessToken", "login.LoginWithStoreAccount",
                                      "kit.StartUp store object-7", "kit.CurrentAgeLimit", "kit.EnterGame"}));
    EXPECT_EQ(Component().label, "login Success:Anna");
    EXPECT_EQ(text.m_text, "log\nSigned in: login Success:Anna");
    // The line already shown is translated again when the language changes. The first line and the
    // label, login Success:Anna, stay as they were.
    game.World().GetSystem<engine::Strings>()->SetLanguage("zh-Hans");
    EXPECT_EQ(text.m_text, "log\n已登录：login Success:Anna");
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    EXPECT_EQ(Events(game.Game(), "login", "kind"), (std::vector<std::string>{"fresh"}));
}

TEST_F(Login, AFailedSignInLogsItsReasonAndQuitsWithoutTheTitle) {
    struct Case {
        game::ServiceError error;
        std::string label;
    };
    // An error from the service carries a code, which the label shows as 3 before the message; any
    // other error shows its message alone.
    for (const Case& c : {Case{game::ServiceError::Service(3, "the sign-in was cancelled"),
                               "Login Error:3 message:the sign-in was cancelled"},
                          Case{game::ServiceError::Other("network down"), "Login Error:network down"}}) {
        // Each case has its own game, fakes and log capture, so a quit request or an event from
        // the first cannot satisfy the second.
        testing_support::PresentationGame run;
        testing_support::FakeServices services{run.World()};
        services.login->user.reset();
        services.login->loginError = c.error;
        engine::LogCapture captured;
        engine::SceneManager::Of(run.World()).LoadSceneNow("StartUp");
        run.Frames(150);
        EXPECT_EQ(game::GameManager::Of(run.World()).m_game->m_storeLogin->label, c.label);
        EXPECT_TRUE(run.Game().App().QuitRequested());
        EXPECT_TRUE(captured.ContainsError(c.label));
        EXPECT_NE(engine::SceneManager::Of(run.World()).ActiveSceneName(), "Title");
        EXPECT_EQ(Events(run.Game(), "login", "kind"), (std::vector<std::string>{"failed"}));
    }
}

TEST_F(Login, AKitFailureAfterARememberedLoginEndsTheGameWithoutASecondLogin) {
    fakes.login->remembered = true;
    // The age limit is asked after StartUp, so the failure comes when the login itself has already
    // succeeded.
    fakes.kit->ageLimitThrows = true;
    Start();
    // One StartUp and no store sign-in show that the failure is not answered with another attempt.
    // The only login event is failed, not remembered.
    EXPECT_EQ(std::count(fakes.log.calls.begin(), fakes.log.calls.end(), "kit.StartUp store open-id-1"), 1);
    EXPECT_EQ(std::count(fakes.log.calls.begin(), fakes.log.calls.end(), "login.LoginWithStoreAccount"), 0);
    EXPECT_EQ(Component().label, "Login Error:the kit lost its user");
    EXPECT_TRUE(log.ContainsError("the kit lost its user"));
    EXPECT_TRUE(Quit());
    EXPECT_EQ(Events(game.Game(), "login", "kind"), (std::vector<std::string>{"failed"}));
}

TEST_F(Login, TestModeLoadsTheTitleAtOnceWithoutTouchingTheServices) {
    // The scene is built here to set isTest on the component, and has to be among the assets
    // before it is loaded by name.
    game.Game().Assets().AddScene("TestStart", engine::Json::parse(R"({"objects": [{"name": "GameManager",
        "components": [{"type": "GameManager"}, {"type": "StoreLogin", "isTest": true}]}]})"));
    engine::SceneManager::Of(game.World()).LoadSceneNow("TestStart");
    game.Frames(2);
    EXPECT_TRUE(fakes.log.calls.empty());
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
}

TEST_F(Login, StartedStraightIntoASceneTheLoginIsSkippedButTheDailyLimitHolds) {
    fakes.services->m_skipLogin = true;
    Start();
    // No login call is made, yet the kit still starts, with guest and a fixed id. The scene stays
    // StartUp even after all the frames of Start.
    EXPECT_EQ(fakes.log.calls,
              (Calls{"kit.Initialize abcdefghij01234567", "kit.StartUp guest 玩家的唯一标识"}));
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "StartUp");

    // The last field selects the reason: true gives playtime.unreadable, while the same message
    // without it gives playtime.reason in the next test.
    fakes.kit->onMessage({game::ProtectionMessage::kPlayTimeUsedUp, "", true});
    game.Frames(2);
    const auto* notice = game.World().FindComponent<game::QuitNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->m_reason.Get(), nullptr);
    EXPECT_EQ(notice->m_reason->m_key.Name(), "playtime.unreadable") << "the notice says the time is unknown";
    game.Frames(1000);
    EXPECT_TRUE(Quit());
}

TEST_F(Login, KitMessagesAfterTheTitle) {
    fakes.login->remembered = true;
    Start();
    // The start has already entered the game once; clearing the list makes the EnterGame below the
    // one caused by the message.
    fakes.log.calls.clear();
    fakes.kit->onMessage({game::ProtectionMessage::kPlayAllowed, ""});
    // A code the game does not act on: it adds no call and does not quit.
    fakes.kit->onMessage({1234, ""});
    EXPECT_EQ(fakes.log.calls, (Calls{"kit.EnterGame"}));
    EXPECT_FALSE(Quit());
    bool allowedLine = false;
    for (const auto& line : log.Lines()) {
        allowedLine |= line.text == "玩家登录后判断当前玩家可以进行游戏";
    }
    EXPECT_TRUE(allowedLine);

    fakes.kit->onMessage({game::ProtectionMessage::kPlayTimeUsedUp, ""});
    game.Frames(2);
    const auto* notice = game.World().FindComponent<game::QuitNotice>();
    ASSERT_NE(notice, nullptr) << "the game says why";
    EXPECT_EQ(notice->m_reason->m_key.Name(), "playtime.reason");
    EXPECT_FALSE(Quit()) << "not before the notice could be read";
    // The quit request comes only after the notice has been up for a while: not yet after 2
    // frames, but there after 1000 more.
    game.Frames(1000);
    EXPECT_TRUE(Quit());
}

} // namespace
