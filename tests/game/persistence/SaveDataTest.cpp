/*
 * Runs the game's start-up scene against a save file prepared on disk and checks what is loaded,
 * written back, logged and sent as events. Most tests go through StartUp: write a save, call
 * Start, then compare the file text or the loaded record. The order matters, because the save is
 * read during Start. Two parameterised suites cover saves that cannot be parsed and paths that
 * cannot be read as a file. The last test checks that loading the start-up scene again keeps the
 * first GameManager.
 */
#include "game/persistence/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "tests/support/NotAFile.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestName.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using testing_support::Succeeded;

using game::GameManager;
using game::SaveData;
using testing_support::TestGame;

// The tests compare this text with the file character by character, so key order, spacing and the
// absence of a trailing newline all count. The version macro is a string literal that the compiler
// joins with its neighbours, so the text follows the version being built.
const std::string kFirstStart =
    R"({"m_saveVersion":")" DREAMARENA_VERSION
    R"(","m_boxesCollected":0,"m_unlockedWeapons":["Weapon_Pistol"],)"
    R"("m_unlockedStages":[0],"m_stageRecords":[{"m_name":"Dream Garden","m_hiScore":0,"m_hiScoreHard":0},)"
    R"({"m_name":"Night Market","m_hiScore":0,"m_hiScoreHard":0},{"m_name":"Sky Palace","m_hiScore":0,"m_hiScoreHard":0}]})";

// Starts the game's start-up scene, as the program does, with the save folder of the test game.
struct StartUp {
    TestGame game;

    std::filesystem::path SavePath() { return game.App().PersistentDataPath() / SaveData::kFileName; }
    // The assertion ends only this helper when the write fails; the calling test is marked as
    // failed but runs on.
    void WriteSave(const std::string& text) {
        ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(SavePath(), text)));
    }
    // The placeholder makes an unreadable or absent file differ from an empty one in a failed
    // comparison.
    std::string ReadSave() { return engine::ReadTextFile(SavePath()).value_or("<missing>"); }
    // Anything a test puts in the save folder must be there before this call.
    void Start() {
        engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
        game.Frames(1);
    }
    // Reaches the record through the running manager, so it may be called only after Start. The
    // result is a reference to the live record, not a copy.
    SaveData::Save& Loaded() { return GameManager::Of(game.World()).m_game->m_saveData->m_loadedSave; }
};

TEST(SaveData, FirstStartWritesTheFreshRecordOnOneLine) {
    StartUp s;
    s.Start();
    EXPECT_EQ(s.ReadSave(), kFirstStart);
    // The whole list is compared, so the order counts too: the save is written before the scene
    // reports itself loaded, and nothing else is sent.
    EXPECT_EQ(s.game.EventNames(), (std::vector<std::string>{"save_written", "scene_loaded"}));
}

TEST(SaveData, SameVersionComesBackUnchangedAndGainsNewTableEntries) {
    StartUp s;
    // A save from before the third stage existed, with an unknown key and a stage that left the table.
    s.WriteSave(R"({"m_saveVersion":")" DREAMARENA_VERSION R"(","m_boxesCollected":42,"m_future":true,)"
                R"("m_unlockedWeapons":["Weapon_Pistol","Weapon_Auto"],"m_unlockedStages":[0,1],)"
                R"("m_stageRecords":[{"m_name":"Old Stage","m_hiScore":9,"m_hiScoreHard":8},)"
                R"({"m_name":"Dream Garden","m_hiScore":7,"m_hiScoreHard":3}]})");
    s.Start();
    // The unknown key is gone, while the stage that left the table keeps its scores and its place
    // at the front. Night Market and Sky Palace are missing from the input and are appended with
    // zero scores, after the saved records.
    EXPECT_EQ(s.ReadSave(), R"({"m_saveVersion":")" DREAMARENA_VERSION R"(","m_boxesCollected":42,)"
                            R"("m_unlockedWeapons":["Weapon_Pistol","Weapon_Auto"],"m_unlockedStages":[0,1],)"
                            R"("m_stageRecords":[{"m_name":"Old Stage","m_hiScore":9,"m_hiScoreHard":8},)"
                            R"({"m_name":"Dream Garden","m_hiScore":7,"m_hiScoreHard":3},)"
                            R"({"m_name":"Night Market","m_hiScore":0,"m_hiScoreHard":0},)"
                            R"({"m_name":"Sky Palace","m_hiScore":0,"m_hiScoreHard":0}]})");
}

// The stored 0.0.1 differs from the built version, so the scores 7 and 3 are reset to 0. The box
// count, the weapons and the stages survive, and the version is brought up to date.
TEST(SaveData, AnotherVersionClearsHiScoresOnly) {
    StartUp s;
    s.WriteSave(
        R"({"m_saveVersion":"0.0.1","m_boxesCollected":5,"m_unlockedWeapons":["Weapon_Pistol","Weapon_Bone"],)"
        R"("m_unlockedStages":[0,2],"m_stageRecords":[{"m_name":"Dream Garden","m_hiScore":7,"m_hiScoreHard":3}]})");
    s.Start();
    const auto& save = s.Loaded();
    EXPECT_EQ(save.m_saveVersion, DREAMARENA_VERSION);
    EXPECT_EQ(save.m_boxesCollected, 5);
    EXPECT_TRUE(save.IsWeaponUnlocked("Weapon_Bone"));
    EXPECT_TRUE(save.IsStageUnlocked(2));
    for (const auto& record : save.m_stageRecords) {
        EXPECT_EQ(record.m_hiScore, 0) << record.m_name;
        EXPECT_EQ(record.m_hiScoreHard, 0) << record.m_name;
    }
}

// JSON does not separate whole numbers from fractions, so 42.0, 1.0 and 1e1 are valid spellings of
// 42, 1 and 10. They must load without an error and come back as plain digits; -0.0 comes back as
// 0, without its sign.
TEST(SaveData, WholeNumbersWrittenWithAFractionOfZeroLoadAndAreWrittenBackPlain) {
    StartUp s;
    s.WriteSave(R"({"m_saveVersion":")" DREAMARENA_VERSION R"(","m_boxesCollected":42.0,)"
                R"("m_unlockedWeapons":["Weapon_Pistol"],"m_unlockedStages":[0,1.0],)"
                R"("m_stageRecords":[{"m_name":"Dream Garden","m_hiScore":7.0,"m_hiScoreHard":-0.0},)"
                R"({"m_name":"Night Market","m_hiScore":1e1,"m_hiScoreHard":0},)"
                R"({"m_name":"Sky Palace","m_hiScore":0,"m_hiScoreHard":0}]})");
    // The capture has to exist before Start, as the load is what would log an error.
    engine::LogCapture capture;
    s.Start();
    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // first entry to print.
    EXPECT_TRUE(capture.Errors().empty()) << capture.Errors()[0];
    EXPECT_EQ(s.ReadSave(), R"({"m_saveVersion":")" DREAMARENA_VERSION R"(","m_boxesCollected":42,)"
                            R"("m_unlockedWeapons":["Weapon_Pistol"],"m_unlockedStages":[0,1],)"
                            R"("m_stageRecords":[{"m_name":"Dream Garden","m_hiScore":7,"m_hiScoreHard":0},)"
                            R"({"m_name":"Night Market","m_hiScore":10,"m_hiScoreHard":0},)"
                            R"({"m_name":"Sky Palace","m_hiScore":0,"m_hiScoreHard":0}]})");
}

// Needs no running game: the lookup works on the record alone.
TEST(SaveData, WeaponNamesAreCaseSensitive) {
    SaveData::Save save;
    save.m_unlockedWeapons = {"Weapon_Pistol"};
    EXPECT_TRUE(save.IsWeaponUnlocked("Weapon_Pistol"));
    EXPECT_FALSE(save.IsWeaponUnlocked("weapon_pistol"));
}

// The parameter is the complete text of the save file.
class CorruptSave : public testing::TestWithParam<const char*> {};

// The game must start as if there were no save, but the old text must not be lost. It is moved to
// a name with a corrupt- suffix, and the one logged error names both the save path and that new
// name.
TEST_P(CorruptSave, IsKeptAsideAndReplacedByAFreshRecord) {
    StartUp s;
    s.WriteSave(GetParam());
    engine::LogCapture capture;
    s.Start();
    EXPECT_EQ(s.ReadSave(), kFirstStart);
    // An assertion rather than an expectation, because the next line reads the first error.
    ASSERT_EQ(capture.Errors().size(), 1u);
    const std::string error = capture.Errors()[0];
    EXPECT_NE(error.find(s.SavePath().string()), std::string::npos) << error;
    EXPECT_NE(error.find("saveDataZelk.json.corrupt-"), std::string::npos) << error;
    // Counting the copies catches both a lost file and one kept twice. The part of the name after
    // the prefix is not fixed, so only the prefix is matched.
    size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s.SavePath().parent_path())) {
        if (entry.path().filename().string().starts_with("saveDataZelk.json.corrupt-")) {
            ++kept;
            EXPECT_EQ(engine::ReadTextFile(entry.path()), GetParam()) << "the old file is kept as it was";
        }
    }
    EXPECT_EQ(kept, 1u);
}

// Among the cases are an object cut off before its closing brace, valid JSON that is not an object
// (null, an array), and values of the wrong type, also deep inside a list. 1.5 and 7.5 are
// rejected where 42.0 is accepted, since their fraction is not zero. 2147483648.0 is whole but one
// more than a signed 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptSave,
    testing::Values("", "not json at all", R"({"m_saveVersion":"0.1.0","m_boxesCollected":4)", "null", "[]",
                    R"({"m_boxesCollected":"many"})", R"({"m_boxesCollected":1.5})",
                    R"({"m_unlockedStages":[0,7.5]})", R"({"m_boxesCollected":2147483648.0})",
                    R"({"m_boxesCollected":99999999999})", R"({"m_unlockedWeapons":["a",3]})",
                    R"({"m_unlockedStages":"0"})", R"({"m_stageRecords":[{"m_name":"x","m_hiScore":null}]})"),
    [](const auto& tested) {
        // The index goes into the name because googletest needs a different name for each case.
        return testing_support::TestName(fmt::format("{} {}", tested.index, tested.param));
    });

class NotReadableSave : public testing::TestWithParam<testing_support::NotAFile> {};

// Here the path is taken by something that cannot be read as a save. Nothing is moved aside or
// written: the game runs on a fresh record and the obstacle stays where it is.
TEST_P(NotReadableSave, PlaysWithoutSavingAndSaysWhy) {
    if (!GetParam().CanMake()) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    StartUp s;
    // The folder must exist before the obstacle can be made in it, and Start has not run yet.
    std::filesystem::create_directories(s.SavePath().parent_path());
    GetParam().make(s.SavePath());
    // symlink_status looks at a link itself rather than at its target, so replacing a link by a
    // regular file would show up in the comparison at the end.
    const auto before = std::filesystem::symlink_status(s.SavePath()).type();
    engine::LogCapture capture;
    s.Start();
    ASSERT_FALSE(capture.Errors().empty());
    const std::string error = capture.Errors()[0];
    EXPECT_NE(error.find(s.SavePath().string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_NE(error.find("playing without saving"), std::string::npos) << error;
    EXPECT_EQ(s.Loaded().m_stageRecords.size(), 3u) << "a fresh record to play with";
    EXPECT_EQ(s.game.EventNames(), (std::vector<std::string>{"scene_loaded"})) << "nothing written";
    EXPECT_EQ(std::filesystem::symlink_status(s.SavePath()).type(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotReadableSave, testing::ValuesIn(testing_support::NotAFileKinds()),
                         [](const auto& param) { return testing_support::NotAFileName(param.param); });

TEST(SaveData, StartRemovesOnlyOldTemporaryFilesOfInterruptedSaves) {
    StartUp s;
    const auto folder = s.SavePath().parent_path();
    // The files are dated an hour back, so they count as left over and not as a save still being
    // written.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::create_directories(folder);
    for (const char* name :
         {".saveDataZelk.json.q8Rt2W", ".saveDataZelk.json.q8Rt2", ".saveDataZelk.json.q8Rt2W.bak"}) {
        // The stream is a temporary that closes at the end of this statement. The date has to be
        // set after that, because a later write would renew it.
        std::ofstream(folder / name) << R"({"m_boxesCol)";
        std::filesystem::last_write_time(folder / name, old);
    }
    s.Start();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The save's own files (the folder holds other files of the game too).
        if (const auto name = entry.path().filename().string();
            name.find("saveDataZelk") != std::string::npos) {
            names.push_back(name);
        }
    }
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    // Of the three planted files only the one with exactly six characters after the last dot is
    // gone; five characters, or a further .bak, do not match.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".saveDataZelk.json.q8Rt2", ".saveDataZelk.json.q8Rt2W.bak",
                                               "saveDataZelk.json"}));
}

// Parsing alone leaves missing fields at their defaults: no version is filled in and no stage
// records are added. Those appear only in the start-up tests.
TEST(SaveData, ReadingIgnoresUnknownKeysAndDefaultsMissingOnes) {
    const auto save = SaveData::Save::FromJsonText(R"({"m_boxesCollected":3,"extra":[1,2]})");
    ASSERT_TRUE(save) << save.error();
    EXPECT_EQ(save->m_boxesCollected, 3);
    EXPECT_TRUE(save->m_saveVersion.empty());
    EXPECT_TRUE(save->m_stageRecords.empty());
}

TEST(GameManager, SecondStartUpLeavesTheFirstManagerAndItsSession) {
    StartUp s;
    s.Start();
    // The address is kept to compare identity later; an equal but new manager would not pass.
    GameManager* first = GameManager::Of(s.game.World()).m_game.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_sessionConfig.m_stageName, "Dream Garden");
    EXPECT_FALSE(first->m_sessionConfig.m_hardMode);
    // A changed value serves as a marker: a session that was reset would show false again.
    first->m_sessionConfig.m_hardMode = true;
    EXPECT_EQ(s.game.App().TargetFrameRate(), 120);

    engine::SceneManager::Of(s.game.World()).LoadScene("StartUp");
    s.game.Frames(2);
    EXPECT_EQ(GameManager::Of(s.game.World()).m_game.Get(), first);
    EXPECT_TRUE(first->m_sessionConfig.m_hardMode);
    // Looking the manager up yields a single one even if a second existed, so the root objects are
    // counted as well.
    int managers = 0;
    for (auto* root : s.game.World().RootObjects()) {
        managers += root->GetComponent<GameManager>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
}

} // namespace
