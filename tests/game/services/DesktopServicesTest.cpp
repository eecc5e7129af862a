#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/platform/TextFile.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/DesktopProtection.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreLogin.h"
#include "game/services/StoreRegistration.h"
#include "game/services/StoreServices.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnlyWhenTheMainThreadAsks) {
    game::MainThreadQueue queue;
    std::thread::id ranOn;
    std::thread([&] { queue.Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ranOn, std::thread::id{});
    queue.RunPending();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The registration file: every rule broken is named with its field, and the value never shows.
TEST(StoreRegistration, AMalformedValueIsNamedByItsFieldNeverByItsValue) {
    const testing_support::TempDir folder;
    const engine::Json good = {{"clientId", "abcdefghij01234567"},
                               {"clientToken", std::string(40, 'T')},
                               {"serverUrl", "https://login.test.invalid/x"},
                               {"region", "r"},
                               {"gameId", "12345"},
                               {"defaultPassword", "9876"},
                               {"contact", "a@b.invalid"}};
    const auto file = folder.Path() / "registration.json";
    engine::WriteFileAtomically(file, good.dump());
    EXPECT_EQ(game::StoreRegistration::Load(file).login.clientId, "abcdefghij01234567");

    const std::vector<std::pair<std::string, std::string>> bad = {
        {"clientId", "ABCDEFGHIJ01234567"},    {"clientToken", "short-secret"},
        {"serverUrl", "http://plain.invalid"}, {"gameId", "12a45"},
        {"defaultPassword", "98765"},          {"contact", "secret-no-at"}};
    for (const auto& [field, value] : bad) {
        engine::Json json = good;
        json[field] = value;
        engine::WriteFileAtomically(file, json.dump());
        try {
            game::StoreRegistration::Load(file);
            ADD_FAILURE() << field << " was taken";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.Path(), "/" + field);
            EXPECT_EQ(std::string(error.what()).find(value), std::string::npos) << error.what();
        }
    }
}

TEST(StoreRegistration, TheShippedFileHoldsValidPlaceholders) {
    const auto file = testing_support::TestGame::GameAssetFolders().front() / game::StoreRegistration::kFile;
    EXPECT_NO_THROW(game::StoreRegistration::Load(file));
}

class Protection : public ::testing::Test {
protected:
    void Ledger(double seconds) {
        engine::WriteFileAtomically(
            folder.Path() / game::DesktopProtection::kLedgerFile,
            engine::Json{{"day", game::DesktopProtection::Today()}, {"seconds", seconds}}.dump());
    }
    // Runs the queue until a message came or the time is up.
    std::vector<int32_t> Messages(std::chrono::milliseconds wait) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end && codes.size() < 2) {
            queue.RunPending();
            std::this_thread::sleep_for(5ms);
        }
        return codes;
    }

    testing_support::TempDir folder;
    engine::Preferences preferences{folder.Path() / "prefs.json"};
    game::MainThreadQueue queue;
    std::vector<int32_t> codes;
    std::unique_ptr<game::DesktopProtection> kit =
        std::make_unique<game::DesktopProtection>(preferences, folder.Path(), queue);

    void Start() {
        kit->Initialize(game::ProtectionOptions{},
                        [this](const game::ProtectionMessage& m) { codes.push_back(m.code); }, {});
        kit->StartUp(true, "someone");
    }
};

TEST_F(Protection, WithoutALimitPlayMayGoOnAndTheAgeLimitComesFromThePreferences) {
    Start();
    EXPECT_EQ(Messages(200ms), (std::vector<int32_t>{500}));
    EXPECT_EQ(kit->CurrentAgeLimit(), game::DesktopProtection::kDefaultAgeLimit);
    preferences.SetInt(game::DesktopProtection::kAgeLimitKey, 12);
    EXPECT_EQ(kit->CurrentAgeLimit(), 12);
}

TEST_F(Protection, TodaysTimeUsedUpEndsPlayAtOnceOrWhenItRunsOut) {
    preferences.SetInt(game::DesktopProtection::kDailyLimitKey, 1);
    Ledger(60.0);
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{9002}));

    codes.clear();
    kit = std::make_unique<game::DesktopProtection>(preferences, folder.Path(), queue);
    Ledger(59.8);
    Start();
    EXPECT_EQ(Messages(3s), (std::vector<int32_t>{500, 9002}))
        << "the watch thread reports it, on the main thread";
}

TEST_F(Protection, TimePlayedIsBookedForTheDayAndABrokenRecordStartsAtZero) {
    preferences.SetInt(game::DesktopProtection::kDailyLimitKey, 1);
    engine::WriteFileAtomically(folder.Path() / game::DesktopProtection::kLedgerFile, "{not json");
    engine::LogCapture log;
    Start();
    EXPECT_EQ(Messages(200ms), (std::vector<int32_t>{500}));
    EXPECT_FALSE(log.Errors().empty());
    kit.reset();
    const auto ledger =
        engine::ParseJson(*engine::ReadTextFile(folder.Path() / game::DesktopProtection::kLedgerFile), "");
    EXPECT_EQ(ledger["day"], game::DesktopProtection::Today());
    EXPECT_GT(ledger["seconds"].get<double>(), 0.0);
}

// The real desktop services in the real start-up scene, signed in through the sign-in screen by
// injected input.
class DesktopLogin : public ::testing::Test {
protected:
    DesktopLogin() {
        game::StoreServices::AddDesktop(game.World(), game.Game().App(), game.Game().Assets());
        game.World().Scenes().LoadSceneNow("StartUp");
    }
    game::SignInScreen* Screen() { return game.World().FindComponent<game::SignInScreen>(); }
    std::filesystem::path ProfileFile() {
        return game.Game().App().PersistentDataPath() / game::DesktopLoginService::kProfileFile;
    }

    engine::LogCapture log;
    testing_support::PresentationGame game;
};

TEST_F(DesktopLogin, TheSignInIsRememberedAndNoRegistrationValueIsLogged) {
    game.Frames(90);
    ASSERT_NE(Screen(), nullptr) << "no remembered profile: the sign-in shows";
    game.Input().Text("Anna");
    game.Frames(1);
    game.Input().Tap(SDL_SCANCODE_RETURN);
    game.Frames(90);
    EXPECT_EQ(game.World().Scenes().ActiveSceneName(), "Title");
    const auto profile = engine::ParseJson(*engine::ReadTextFile(ProfileFile()), "profile");
    EXPECT_EQ(profile["name"], "Anna");
    EXPECT_EQ(game::GameManager::m_game->m_storeLogin->userIdentifier, profile["openId"]);

    const auto registration = game::StoreRegistration::Load(
        testing_support::TestGame::GameAssetFolders().front() / game::StoreRegistration::kFile);
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        for (const auto& value : registration.Values()) {
            EXPECT_EQ(line.text.find(value), std::string::npos) << line.text;
        }
    }
}

TEST_F(DesktopLogin, TypedBytesThatAreNotUtf8AreDroppedAndTheProfileIsWritten) {
    game.Frames(90);
    ASSERT_NE(Screen(), nullptr);
    // A lone Latin-1 byte, a cut-off sequence, a surrogate and an overlong "/" around valid letters.
    game.Input().Text("A\xe9n\xe4\xb8n\xed\xa0\x80\xc0\xaf"
                      "a\xc3\xa9");
    game.Frames(1);
    EXPECT_EQ(Screen()->Name(), "Anna\xc3\xa9");
    game.Input().Tap(SDL_SCANCODE_RETURN);
    game.Frames(90);
    EXPECT_EQ(game.World().Scenes().ActiveSceneName(), "Title");
    const auto profile = engine::ParseJson(*engine::ReadTextFile(ProfileFile()), "profile");
    EXPECT_EQ(profile["name"], "Anna\xc3\xa9");
}

TEST_F(DesktopLogin, ABrokenProfileIsKeptAsideAndTheSignInShows) {
    engine::WriteFileAtomically(ProfileFile(), R"({"openId": 5})");
    game.Frames(90);
    EXPECT_NE(Screen(), nullptr);
    EXPECT_FALSE(log.Errors().empty());
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(ProfileFile().parent_path())) {
        kept |= entry.path().filename().string().starts_with("profile.json.corrupt-");
    }
    EXPECT_TRUE(kept);
}

TEST_F(DesktopLogin, TheSignInScreenTakesKeysPadAndPointer) {
    game.Frames(90);
    game::SignInScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The on-screen keys by gamepad: A types the selected key, B deletes.
    game.Input().GamepadAdded(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, true);
    game.Frames(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, false);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    game.Frames(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, true);
    game.Frames(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, false);
    game.Frames(1);
    EXPECT_EQ(screen->Name(), "AB");
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_B, true);
    game.Frames(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_B, false);
    game.Frames(1);
    EXPECT_EQ(screen->Name(), "A");
    // A touch on a key types it; a click on Cancel cancels.
    engine::SceneObject* keyZ = nullptr;
    for (engine::SceneObject* key : game.World().Find("Keyboard")->GetTransform().Children()) {
        if (key->GetComponentInChildren<engine::Text>()->m_text == "Z") {
            keyZ = key;
        }
    }
    ASSERT_NE(keyZ, nullptr);
    const auto at = testing_support::PresentationGame::CenterOf(*keyZ);
    game.Input().Touch(4, at, engine::InputEvent::Phase::Began);
    game.Frames(1);
    game.Input().Touch(4, at, engine::InputEvent::Phase::Ended);
    game.Frames(1);
    EXPECT_EQ(screen->Name(), "AZ");
    game.Input().Click(testing_support::PresentationGame::CenterOf(*game.World().Find("Cancel")));
    game.Frames(3);
    EXPECT_TRUE(game.Game().App().QuitRequested()) << "a cancelled sign-in is a failed login";
    EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
}

TEST(SignInScreen, TypingKeepsToTheRules) {
    testing_support::PresentationGame game;
    engine::SceneObject& object = game.World().CreateObject("Screen");
    auto& screen = object.AddComponent<game::SignInScreen>();
    screen.m_maxLength = 4;
    struct Case {
        std::vector<std::string> typed;
        int backspaces;
        std::string name;
    };
    for (const Case& c :
         {Case{{"  Al", "\x01x"}, 0, "Alx"}, Case{{"abcdef"}, 0, "abcd"}, Case{{"玩家"}, 1, "玩"},
          Case{{"a\xff", "\xe7\x8e", "b"}, 0, "ab"}, Case{{"ab"}, 3, ""}}) {
        while (!screen.Name().empty()) {
            screen.Backspace();
        }
        for (const auto& text : c.typed) {
            screen.Type(text);
        }
        for (int i = 0; i < c.backspaces; ++i) {
            screen.Backspace();
        }
        EXPECT_EQ(screen.Name(), c.name);
    }
    int confirmed = 0;
    int cancelled = 0;
    screen.onConfirmed = [&](const std::string&) { ++confirmed; };
    screen.onCancelled = [&] { ++cancelled; };
    screen.Confirm();
    EXPECT_EQ(confirmed, 0) << "an empty name is not a sign-in";
    game.World().Destroy(object);
    game.Frames(1);
    EXPECT_EQ(cancelled, 1) << "a screen that goes unanswered cancels";
}

} // namespace
