/*
 * Tests work handed to the main thread, the registration file, the daily play-time limit and the
 * sign-in, using real files and, for the sign-in, the real start-up scene. The play-time kit gets
 * its day from the test and delivers its messages when the test runs the queue; what it booked is
 * read back from the ledger file. Tests with broken files share a table whose rows make the file,
 * give the reason the log must state and say whether the file stays or is moved aside. They take a
 * snapshot before the services act on the file and compare it afterwards.
 */
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/DesktopProtection.h"
#include "game/services/MainThreadQueue.h"
#include "game/services/SignInScreen.h"
#include "game/services/StoreLogin.h"
#include "game/services/StoreRegistration.h"
#include "game/services/StoreServices.h"
#include "tests/support/NotAFile.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace {

using testing_support::Succeeded;

using namespace std::chrono_literals;

TEST(MainThreadQueue, WorkPostedFromAnotherThreadRunsOnlyWhenTheMainThreadAsks) {
    game::MainThreadQueue queue;
    std::thread::id ranOn;
    // Joining first means the post is complete, so the still empty id shows that posting alone
    // runs nothing, and `ranOn` needs no lock.
    std::thread([&] { queue.Post([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ranOn, std::thread::id{});
    queue.RunPending();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The registration file: every rule broken is named with its field, and the value never shows.
TEST(StoreRegistration, AMalformedValueIsNamedByItsFieldNeverByItsValue) {
    const testing_support::TempDir folder;
    // Meets every rule. Each case below starts from a copy and changes one field, so only that
    // field can be the cause of the error.
    const engine::Json good = {{"clientId", "abcdefghij01234567"},
                               {"clientToken", std::string(40, 'T')},
                               {"serverUrl", "https://login.test.invalid/x"},
                               {"region", "r"},
                               {"gameId", "12345"},
                               {"defaultPassword", "9876"},
                               {"contact", "a@b.invalid"}};
    const auto file = folder.Path() / "registration.json";
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, good.dump())));
    EXPECT_EQ(game::StoreRegistration::Load(file).login.clientId, "abcdefghij01234567");

    // Each value departs from the good one in one way: capitals in the id, a short token, http for
    // https, a letter among the digits, five digits for four, no @ sign.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"clientId", "ABCDEFGHIJ01234567"},    {"clientToken", "short-secret"},
        {"serverUrl", "http://plain.invalid"}, {"gameId", "12a45"},
        {"defaultPassword", "98765"},          {"contact", "secret-no-at"}};
    for (const auto& [field, value] : bad) {
        engine::Json json = good;
        json[field] = value;
        ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, json.dump())));
        try {
            game::StoreRegistration::Load(file);
            ADD_FAILURE() << field << " was taken";
        } catch (const engine::DataError& error) {
            // The path is the field's name behind a slash, such as "/gameId", while the rejected
            // "12a45" must not appear in the text.
            EXPECT_EQ(error.Path(), "/" + field);
            EXPECT_EQ(std::string(error.what()).find(value), std::string::npos) << error.what();
        }
    }
    engine::Json missing = good;
    // A key that is absent has no value to hide, so here the message has to name the field and
    // what belongs in it.
    missing.erase("contact");
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, missing.dump())));
    try {
        game::StoreRegistration::Load(file);
        ADD_FAILURE() << "a registration without a contact was taken";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("\"contact\" is missing (it should be an e-mail address)"),
                  std::string::npos)
            << error.what();
    }
}

TEST(StoreRegistration, TheShippedFileHoldsValidPlaceholders) {
    const auto file = testing_support::TestGame::GameAssetFolders().front() / game::StoreRegistration::kFile;
    EXPECT_NO_THROW(game::StoreRegistration::Load(file));
}

// The kit's clock stands at kToday unless a test moves it on; the record of kYesterday is an earlier
// day's.
constexpr const char* kYesterday = "2030-04-30";
// The rows for broken ledgers further down spell out this day and the one before it in their JSON
// text, so change them together.
constexpr const char* kToday = "2030-05-01";
constexpr const char* kTomorrow = "2030-05-02";

class Protection : public ::testing::Test {
protected:
    std::filesystem::path LedgerFile() const { return folder.Path() / game::DesktopProtection::kLedgerFile; }
    // Writes the record the kit will find, so call it before Start. When an earlier kit has been
    // started, call it after NewKit, because the old kit books its own time into the same file as
    // it goes.
    void Ledger(double seconds, const char* day = kToday) {
        ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(
            LedgerFile(), engine::Json{{"day", day}, {"seconds", seconds}}.dump())));
    }
    // The file must exist, as the result of the read is used unchecked; the tests call this once a
    // kit has booked its time.
    engine::Json LedgerRead() const {
        return engine::ParseJson(*engine::ReadTextFile(LedgerFile()), "ledger");
    }
    void SetLimitMinutes(int32_t minutes) {
        preferences.SetInt(game::DesktopProtection::kDailyLimitKey, minutes);
    }
    // Runs the queue until two messages came or the time is up; their codes.
    std::vector<int32_t> Messages(std::chrono::milliseconds wait) {
        // A test that expects one message sits out the whole `wait`, which shows that no second
        // one follows; the second message ends the wait early. The codes cover everything since
        // the last NewKit, not just this call.
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end && messages.size() < 2) {
            // Posted work runs here, on the test's own thread, so `messages` can be filled without
            // a lock.
            queue.RunPending();
            std::this_thread::sleep_for(5ms);
        }
        std::vector<int32_t> codes;
        for (const auto& message : messages) {
            codes.push_back(message.code);
        }
        return codes;
    }
    // The mode is read when the kit is made, so a test that changes `threaded` has to call this
    // again. Assigning the new kit destroys the old one.
    void NewKit() {
        messages.clear();
        kit = std::make_unique<game::DesktopProtection>(
            preferences, folder.Path(), queue, [this] { return *currentDay.load(); }, threaded);
    }
    // The callback is handed over before StartUp, so the first verdict is already recorded.
    void Start() {
        kit->Initialize(game::ProtectionOptions{},
                        [this](const game::ProtectionMessage& m) { messages.push_back(m); }, {});
        kit->StartUp(true, "someone");
    }

    testing_support::TempDir folder;
    engine::Preferences preferences{folder.Path() / "prefs.json"};
    game::MainThreadQueue queue;
    std::vector<game::ProtectionMessage> messages;
    // Read on the watch thread.
    std::atomic<const std::string*> currentDay;
    // These strings stay unchanged while `currentDay` points at one of them. Turning the day is
    // then a single atomic store, and the watch thread never reads a string that is being written.
    const std::string today = kToday;
    const std::string tomorrow = kTomorrow;
    // Declared after the folder, the preferences, the queue and the day strings, so it is
    // destroyed before them: it still books the time played on its way out.
    std::unique_ptr<game::DesktopProtection> kit;
    // Whether the watch has its own thread, or runs from the queue once a frame (without threads).
    bool threaded = true;

    void SetUp() override {
        // Must be set before the kit is made, because the clock handed to the kit dereferences
        // this pointer.
        currentDay = &today;
        NewKit();
    }
};

TEST_F(Protection, WithoutALimitPlayMayGoOnAndTheAgeLimitComesFromThePreferences) {
    Start();
    // In these tests 500 is the message that play may go on and 9002 the one that today's time is
    // used up.
    EXPECT_EQ(Messages(200ms), (std::vector<int32_t>{500}));
    EXPECT_EQ(kit->CurrentAgeLimit(), game::DesktopProtection::kDefaultAgeLimit);
    // Set on a running kit, so the limit has to be looked up at each call and not kept from the
    // start.
    preferences.SetInt(game::DesktopProtection::kAgeLimitKey, 12);
    EXPECT_EQ(kit->CurrentAgeLimit(), 12);
}

TEST_F(Protection, TodaysTimeUsedUpEndsPlayAtOnceOrWhenItRunsOut) {
    SetLimitMinutes(1);
    // One minute is 60 seconds, so this record uses up the day exactly: 9002 must come alone, with
    // no 500 before it.
    Ledger(60.0);
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{9002}));
    EXPECT_FALSE(messages[0].timeUnknown);

    NewKit();
    // Leaves 0.2 seconds, so play is allowed first and ends soon after, well within the 3 seconds
    // waited.
    Ledger(59.8);
    Start();
    EXPECT_EQ(Messages(3s), (std::vector<int32_t>{500, 9002}))
        << "the watch thread reports it, on the main thread";
}

TEST_F(Protection, WithoutThreadsTheQueueRunsTheSameWatch) {
    // SetUp has already made a kit with a thread, so this takes effect only with the NewKit below.
    threaded = false;
    SetLimitMinutes(1);
    Ledger(60.0);
    NewKit();
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{9002}));

    NewKit();
    Ledger(59.8);
    Start();
    EXPECT_EQ(Messages(3s), (std::vector<int32_t>{500, 9002})) << "a frame's check reports it";
    // The 59.8 seconds on record plus the 0.2 played make 60. The kit is still alive here, so the
    // booking cannot have waited for its end.
    EXPECT_GE(LedgerRead()["seconds"].get<double>(), 60.0) << "and books the time played";

    NewKit();
    Ledger(0.0);
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{500}));
    // A check may still be queued when the kit goes, so the queue is run once more to cover that
    // case.
    kit.reset();
    queue.RunPending();
    EXPECT_GT(LedgerRead()["seconds"].get<double>(), 0.0) << "the time is booked when the kit goes";
}

TEST_F(Protection, ALimitLongerThanADayNeverRunsOutToday) {
    // 2147483647 minutes are about 129 billion seconds, more than 32 bits can hold. A conversion
    // that wrapped round could give a limit below the 3600 seconds on record.
    SetLimitMinutes(std::numeric_limits<int32_t>::max());
    Ledger(3600.0);
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{500}));
}

TEST_F(Protection, TimePlayedIsBookedForTheDayAndAFirstStartIsNotAnUnreadableRecord) {
    SetLimitMinutes(1);
    // No ledger was written, so the kit starts without a file and has to take that as nothing
    // played yet.
    Start();
    EXPECT_EQ(Messages(200ms), (std::vector<int32_t>{500}));
    // Destroying the kit books the time played, so the ledger exists by the time it is read.
    kit.reset();
    const auto ledger = LedgerRead();
    EXPECT_EQ(ledger["day"], kToday);
    EXPECT_GT(ledger["seconds"].get<double>(), 0.0);
}

TEST_F(Protection, TimeUsedOnAnEarlierDayDoesNotCountToday) {
    SetLimitMinutes(1);
    // At the start: yesterday's full record leaves today's time whole.
    Ledger(3600.0, kYesterday);
    Start();
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{500}));
    kit.reset();
    EXPECT_EQ(LedgerRead()["day"], kToday);
    // Yesterday's 3600 would show if it had been carried over; 30 leaves ample room for a slow
    // run.
    EXPECT_LT(LedgerRead()["seconds"].get<double>(), 30.0);

    // While playing: today's time would run out in 0.3 s, but the day turns first and starts from zero.
    NewKit();
    Ledger(59.7);
    Start();
    // Turned right after the start, before the remaining 0.3 seconds are over. The wait that
    // follows is five times as long, so a count that ignored the new day would send 9002.
    currentDay = &tomorrow;
    EXPECT_EQ(Messages(1500ms), (std::vector<int32_t>{500}));
    kit.reset();
    EXPECT_EQ(LedgerRead()["day"], kTomorrow);
    EXPECT_LT(LedgerRead()["seconds"].get<double>(), 30.0);
}

// How a path looks on disk, to tell that a file was left byte for byte as it was.
std::string Snapshot(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // symlink_status does not follow links, so a link is described as itself, even when its target
    // is gone.
    switch (fs::symlink_status(path).type()) {
    case fs::file_type::not_found:
        return "nothing";
    case fs::file_type::symlink:
        return "a link to " + fs::read_symlink(path).string();
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::directory: {
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(path)) {
            entries.push_back(entry.path().filename().string() + " (" + Snapshot(entry.path()) + ")");
        }
        // A folder is listed in no fixed order, so the entries are sorted to give equal folders
        // equal texts.
        std::sort(entries.begin(), entries.end());
        std::string text = "a folder of";
        for (const auto& entry : entries) {
            text += " " + entry;
        }
        return text;
    }
    case fs::file_type::regular: {
        struct stat info {};
        ::stat(path.c_str(), &info);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The change time, down to nanoseconds, tells a file rewritten with the same bytes from
        // one left alone. A rename keeps all of these values and the name is not among them, so a
        // file moved aside still gives the same text.
        return fmt::format("a file of {} bytes, mode {:o}, changed {}.{}, contents #{:x}", info.st_size,
                           info.st_mode, info.st_mtim.tv_sec, info.st_mtim.tv_nsec,
                           std::hash<std::string>{}(bytes));
    }
    default:
        return "something else";
    }
}

// The files kept aside beside a record.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& record) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(record.parent_path())) {
        // For a record named "a.json" this matches "a.json.corrupt-" with any ending.
        if (entry.path().filename().string().starts_with(record.filename().string() + ".corrupt-")) {
            kept.push_back(entry.path());
        }
    }
    return kept;
}

// What can sit where a record is expected: a thing that cannot be read at all (left in place), or a
// file that reads but is not a valid record (moved aside).
struct BadRecord {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;     // a part of what the log says is wrong
    bool setAside = false;  // moved aside rather than left in place
    bool todaysTime = true; // it might have held today's time
    // False where the bad state cannot be produced, as when permissions do not bind root; the test
    // is then skipped.
    bool canMake = true;
};

// Joins the shared kinds of unreadable things, which stay in place, with the given rows of
// readable but broken text. Each given row is marked as moved aside, whatever its own flag said.
std::vector<BadRecord> BadRecords(std::vector<BadRecord> broken) {
    std::vector<BadRecord> rows;
    for (const auto& kind : testing_support::NotAFileKinds()) {
        // The flags go by position: not set aside, might have held today's time, and whether this
        // kind can be made here.
        rows.push_back({kind.name, kind.make, kind.reason, false, true, kind.CanMake()});
    }
    for (auto& row : broken) {
        row.setAside = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The text is captured by copy, because `make` runs long after this function has returned.
// `canMake` keeps its default, since writing a plain file needs nothing special.
BadRecord Holding(std::string name, std::string text, std::string reason, bool todaysTime = true) {
    return {std::move(name),
            [text](const std::filesystem::path& path) {
                ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(path, text)));
            },
            std::move(reason), true, todaysTime};
}

// googletest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const BadRecord& row, std::ostream* out) {
    *out << row.name;
}

// Checks that the log says in words what is wrong with the record and names it, and that the record
// was left as it was, or moved aside whole.
void ExpectKept(const BadRecord& row, const std::filesystem::path& path, const std::string& before,
                const engine::LogCapture& log) {
    EXPECT_TRUE(log.ContainsError(path.string()));
    EXPECT_TRUE(log.ContainsError(row.reason)) << ::testing::PrintToString(log.Errors());
    // The JSON library puts this tag into its exception texts, so finding it means one was logged
    // unedited.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("json.exception"), std::string::npos) << line.text;
    }
    if (!row.setAside) {
        EXPECT_EQ(Snapshot(path), before) << "left as it was";
        EXPECT_TRUE(KeptAside(path).empty());
        return;
    }
    const auto kept = KeptAside(path);
    // Fatal, because the lines below read the first element. More than one would mean the record
    // was set aside repeatedly.
    ASSERT_EQ(kept.size(), 1u);
    // The move keeps the file itself; only its name changes.
    EXPECT_EQ(Snapshot(kept[0]), before);
    EXPECT_TRUE(log.ContainsError(kept[0].string()));
}

// Runs each kind of bad record twice, with a daily limit and without one.
class BadLedger : public Protection, public ::testing::WithParamInterface<std::tuple<BadRecord, bool>> {};

TEST_P(BadLedger, IsKeptAndTodayCountsAsUsedUpOnlyUnderALimit) {
    const auto& [row, limited] = GetParam();
    if (!row.canMake) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    if (limited) {
        SetLimitMinutes(60);
    }
    row.make(LedgerFile());
    // Has to be taken before Start, when the kit has not yet touched the file.
    const std::string before = Snapshot(LedgerFile());
    engine::LogCapture log;
    Start();
    // Both parts are needed: without a limit there is nothing to use up, and a broken record that
    // is clearly from an earlier day says nothing about today.
    const bool usedUp = limited && row.todaysTime;
    EXPECT_EQ(Messages(300ms), (std::vector<int32_t>{usedUp ? 9002 : 500}));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].timeUnknown, usedUp) << "the notice says the record cannot be read";
    EXPECT_EQ(log.ContainsError("today counts as used up"), usedUp);
    // The kit goes first, so that the check also covers its last booking, which must not overwrite
    // a record that was left in place.
    kit.reset();
    ExpectKept(row, LedgerFile(), before, log);
    if (row.setAside) {
        // Out of the way now: today's time is counted afresh, unless it was not counted at all.
        EXPECT_EQ(Snapshot(LedgerFile()) == "nothing", usedUp);
    }
}

// The column counts from 1: in "{not json" the "o" is the third character, and there the text can
// no longer be the literal "null".
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadLedger,
    ::testing::Combine(
        ::testing::ValuesIn(BadRecords({
            Holding("NotJson", "{not json", "not valid JSON (line 1, column 3)"),
            Holding("SecondsNotANumber", R"({"day": "2030-05-01", "seconds": "lots"})",
                    "\"seconds\" should be the seconds played that day, 0 or more, found a string"),
            Holding("NotAnObject", "[60]", "expected an object of keys, found an array"),
            Holding("EarlierDayBroken", R"({"day": "2030-04-30", "seconds": -5})",
                    "\"seconds\" should be the seconds played that day, 0 or more, found -5", false),
        })),
        ::testing::Bool()),
    [](const auto& tested) {
        // googletest needs a unique name for each instance, so the second parameter has to show in
        // it as well.
        return std::get<0>(tested.param).name +
               (std::get<1>(tested.param) ? "_WithALimit" : "_WithoutALimit");
    });

// The real desktop services in the real start-up scene, signed in through the sign-in screen by
// injected input.
class DesktopLogin : public ::testing::Test {
protected:
    // The services are in the world before the scene loads, so the login that scene begins runs
    // against them.
    DesktopLogin() {
        game::StoreServices::AddDesktop(game.World(), game.Game().App(), game.Game().Assets());
        engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    }
    // Null as long as no sign-in is showing, which a test can use to wait for it.
    game::SignInScreen* Screen() { return game.World().FindComponent<game::SignInScreen>(); }
    std::filesystem::path ProfileFile() {
        return game.Game().App().PersistentDataPath() / game::DesktopLoginService::kProfileFile;
    }

    // Declared before the game, so it captures the log from before the game is built until after
    // it is gone.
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
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    const auto profile = engine::ParseJson(*engine::ReadTextFile(ProfileFile()), "profile");
    EXPECT_EQ(profile["name"], "Anna");
    // The game must hold the same identifier that was written to disk.
    EXPECT_EQ(game::GameManager::Of(game.World()).m_game->m_storeLogin->userIdentifier, profile["openId"]);

    const auto registration = game::StoreRegistration::Load(
        testing_support::TestGame::GameAssetFolders().front() / game::StoreRegistration::kFile);
    // With an empty log the loop below would pass without checking anything.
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
    // A, n, n and a survive and the last two bytes form a valid é, while E9, E4 B8, ED A0 80 and
    // C0 AF are dropped. The literal is split because a hex escape would otherwise take in the "a"
    // that follows it.
    EXPECT_EQ(Screen()->Name(), "Anna\xc3\xa9");
    game.Input().Tap(SDL_SCANCODE_RETURN);
    game.Frames(90);
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    // The JSON library by default throws when asked to write invalid UTF-8, so a stray byte in the
    // name could cost the whole profile.
    const auto profile = engine::ParseJson(*engine::ReadTextFile(ProfileFile()), "profile");
    EXPECT_EQ(profile["name"], "Anna\xc3\xa9");
}

class BadProfile : public DesktopLogin, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadProfile, IsNamedInTheLogBeforeTheSignInShowsAndLosesNothing) {
    const BadRecord& row = GetParam();
    if (!row.canMake) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    // The fixture has already loaded the start-up scene but has run no frame, so the test relies
    // on the profile being read only when frames run.
    row.make(ProfileFile());
    const std::string before = Snapshot(ProfileFile());
    int frames = 0;
    // Stops at the first frame that has the screen, so the check below sees only what was logged
    // up to then. The bound keeps a sign-in that never shows from hanging the test.
    while (Screen() == nullptr && frames++ < 200) {
        game.Frames(1);
    }
    ASSERT_NE(Screen(), nullptr) << "the player signs in again";
    EXPECT_TRUE(log.ContainsError(ProfileFile().string())) << "named before the sign-in shows";

    game.Input().Text("Anna");
    game.Frames(1);
    game.Input().Tap(SDL_SCANCODE_RETURN);
    game.Frames(90);
    EXPECT_EQ(engine::SceneManager::Of(game.World()).ActiveSceneName(), "Title");
    ExpectKept(row, ProfileFile(), before, log);
    // Moving the file aside frees its name, and the new profile is written there. A thing left in
    // place still blocks it, so the sign-in cannot be stored.
    if (row.setAside) {
        EXPECT_EQ(engine::ParseJson(*engine::ReadTextFile(ProfileFile()), "profile")["name"], "Anna");
    } else {
        EXPECT_TRUE(log.ContainsError("it holds for this run only"));
    }
}

// The first text is cut off after eleven characters, so the error is at column 12, where the input
// ends. The last row has a valid id and name and fails on the missing token alone.
INSTANTIATE_TEST_SUITE_P(Kinds, BadProfile,
                         ::testing::ValuesIn(BadRecords({
                             Holding("NotJson", R"({"openId": )", "not valid JSON (line 1, column 12)"),
                             Holding("OpenIdNotAString", R"({"openId": 5})",
                                     "\"openId\" should be a non-empty string, found 5"),
                             Holding("NoToken", R"({"openId": "a1", "name": "Anna"})",
                                     "\"accessToken\" is missing (it should be a non-empty string)"),
                         })),
                         [](const auto& tested) { return tested.param.name; });

TEST_F(DesktopLogin, TheSignInScreenTakesKeysPadAndPointer) {
    game.Frames(90);
    game::SignInScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // The on-screen keys by gamepad: A types the selected key, B deletes.
    game.Input().GamepadAdded(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, true);
    game.Frames(1);
    game.Input().GamepadButton(1, SDL_CONTROLLER_BUTTON_A, false);
    // The selection starts on "A", so one step to the right reaches "B". Each button is let go
    // before its next press, as a held one would not count as a new press.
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
    // A touch on a key types it; Cancel asks whether to quit, and a second click means it.
    engine::SceneObject* keyZ = nullptr;
    // Looks the key up by the label the player sees, so the test does not depend on the layout or
    // on object names.
    for (engine::SceneObject* key : game.World().Find("Keyboard")->GetTransform().Children()) {
        if (key->GetComponentInChildren<engine::Text>()->m_text == "Z") {
            keyZ = key;
        }
    }
    ASSERT_NE(keyZ, nullptr);
    const auto at = testing_support::PresentationGame::CenterOf(*keyZ);
    // The touch begins and ends on the same spot with a frame between, so the key sees a full
    // press.
    game.Input().Touch(4, at, engine::InputEvent::Phase::Began);
    game.Frames(1);
    game.Input().Touch(4, at, engine::InputEvent::Phase::Ended);
    game.Frames(1);
    EXPECT_EQ(screen->Name(), "AZ");
    engine::SceneObject& cancel = *game.World().Find("Cancel");
    game.Input().Click(testing_support::PresentationGame::CenterOf(cancel));
    game.Frames(3);
    EXPECT_FALSE(game.Game().App().QuitRequested()) << "the first click only asks";
    EXPECT_EQ(cancel.GetComponentInChildren<engine::Text>()->m_text, "QUIT GAME?");
    // One key press does two things here: it deletes the "Z" and withdraws the question on the
    // Cancel button.
    game.Input().Tap(SDL_SCANCODE_BACKSPACE);
    game.Frames(1);
    EXPECT_EQ(cancel.GetComponentInChildren<engine::Text>()->m_text, "CANCEL")
        << "deleting takes the question back";
    EXPECT_EQ(screen->Name(), "A");
    // Two clicks are needed again because the question was withdrawn: the first asks, the second
    // quits.
    for (int click = 0; click < 2; ++click) {
        game.Input().Click(testing_support::PresentationGame::CenterOf(cancel));
        game.Frames(3);
    }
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
    // "  Al" loses its leading blanks and "\x01x" its control character. "玩家" is six bytes but two
    // characters, so the limit of 4 must count characters, and one backspace removes a whole one.
    // The cut-off "\xe7\x8e" is dropped and does not swallow the "b" typed next, and backspaces on
    // an empty name do nothing.
    for (const Case& c :
         {Case{{"  Al", "\x01x"}, 0, "Alx"}, Case{{"abcdef"}, 0, "abcd"}, Case{{"玩家"}, 1, "玩"},
          Case{{"a\xff", "\xe7\x8e", "b"}, 0, "ab"}, Case{{"ab"}, 3, ""}}) {
        // One screen serves all the cases, so what the last one left is deleted first.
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
    // The last case ended with an empty name, which is what this call needs.
    screen.Confirm();
    EXPECT_EQ(confirmed, 0) << "an empty name is not a sign-in";
    // The callbacks refer to the local counters, which go out of scope before `game` does, so the
    // screen has to be gone by then. The frame that follows lets the destruction take effect.
    game.World().Destroy(object);
    game.Frames(1);
    EXPECT_EQ(cancelled, 1) << "a screen that goes unanswered cancels";
}

} // namespace
