/*
 * Checks how the engine keeps its files whole on disk: atomic replacement, setting broken files
 * aside, leaving unreadable ones alone and clearing old temporaries, with the application's folder
 * paths at the end. Most tests use real files in a TempDir, and many list the folder afterwards,
 * so a stray file fails as surely as wrong content. Preferences loads from its path, answers with
 * the caller's default where it has no usable value, and saves through Flush. Load problems go to
 * the log, so a LogCapture has to exist before the Preferences object.
 */
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Preferences.h"
#include "tests/support/EnvScope.h"
#include "tests/support/NotAFile.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestName.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::Succeeded;

using testing_support::EnvScope;
using testing_support::NotAFile;
using testing_support::TempDir;

// Hidden files and folders are listed too, one level deep, so a leftover temporary shows up.
// Sorting is needed because directory_iterator promises no order; expected lists must follow byte
// order, with capitals before small letters.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
    TempDir dir;
    const auto file = dir / "deep/folder/save.json";
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, "old")));
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, "new")));
    EXPECT_EQ(engine::ReadTextFile(file), "new");
    EXPECT_EQ(Entries(file.parent_path()), (std::vector<std::string>{"save.json"}));
}

TEST(AtomicWrite, AKillMidWriteLeavesTheOldOrTheNewFileWhole) {
    TempDir dir;
    const auto file = dir / "save.json";
    // Large enough that a kill lands inside a write most of the time.
    constexpr size_t kSize = 8 * 1024 * 1024;
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, std::string(kSize, 'a'))));
    for (int round = 0; round < 8; ++round) {
        // SIGKILL cannot be caught, so the child gets no chance to finish or clean up a write.
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Rewrites the file for ever, each time whole with one letter, until it is killed.
            for (int i = 0;; ++i) {
                (void)engine::WriteFileAtomically(file, std::string(kSize, i % 2 == 0 ? 'b' : 'c'));
            }
        }
        // The delay grows from 30 to 79 ms over the rounds, so that the kills land at different
        // points of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * round));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child has stopped writing before the file is read, and reaps it.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto text = engine::ReadTextFile(file);
        ASSERT_TRUE(text.has_value());
        // All versions have the same size and one repeated letter. A cut-off file fails on the
        // size, and one begun with b and finished with c fails on the letter, while either whole
        // version passes.
        ASSERT_EQ(text->size(), kSize) << "round " << round << ": a torn file";
        EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos)
            << "round " << round << ": a torn file";
    }
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir / "save.json";
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(file, "old")));
    // A folder in the target's place makes the rename fail after the temporary file was written.
    const auto blocked = dir / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(engine::WriteFileAtomically(blocked, "new"));
    EXPECT_EQ(engine::ReadTextFile(file), "old");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"blocked", "save.json"})) << "no temporary left";
}

TEST(CorruptFiles, AreSetAsideUnderANameThatKeepsThem) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    dir.Write("prefs.json", "first");
    // The file is moved, not copied, so its old name is free for the next write. The two calls
    // follow closely, so a name taken from a coarse clock alone could repeat.
    const auto kept = engine::SetAsideCorruptFile(file);
    ASSERT_TRUE(kept);
    dir.Write("prefs.json", "second");
    const auto keptAgain = engine::SetAsideCorruptFile(file);
    ASSERT_TRUE(keptAgain);
    EXPECT_NE(*kept, *keptAgain) << "a second broken file does not overwrite the first one kept";
    EXPECT_EQ(engine::ReadTextFile(*kept), "first");
    EXPECT_EQ(engine::ReadTextFile(*keptAgain), "second");
    EXPECT_TRUE(kept->filename().string().starts_with("prefs.json.corrupt-"));
}

TEST(Preferences, RoundTripKeepsTypesAndShortFloats) {
    TempDir dir;
    const auto file = dir / "preferences.json";
    {
        // This object is gone before the file is loaded again, so the values checked below can
        // only come from disk.
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("gamepad", 7), 7);
        prefs.SetInt("gamepad", 1);
        prefs.SetFloat("screenShake", 0.3f);
        prefs.SetString("language", "zh-Hans");
        prefs.SetString("binding.Fire.key", "Space");
        ASSERT_TRUE(prefs.Flush());
    }
    // Widened to a double, 0.3f would print as 0.30000001192092896. The newline right after the
    // number means that no comma follows, so screenShake must be the last entry, as it is in
    // alphabetical order.
    EXPECT_NE(engine::ReadTextFile(file)->find("0.3\n"), std::string::npos) << *engine::ReadTextFile(file);
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("gamepad", 0), 1);
    EXPECT_EQ(prefs.GetFloat("screenShake", 0.0f), 0.3f);
    EXPECT_EQ(prefs.GetFloat("gamepad", -1.0f), -1.0f) << "an integer key does not read as a float";
    EXPECT_EQ(prefs.GetString("language"), "zh-Hans");
    EXPECT_EQ(prefs.GetInt("language", 4), 4) << "a string key does not read as a number";
    EXPECT_EQ(prefs.GetString("gamepad"), std::nullopt);
    EXPECT_EQ(prefs.KeysStartingWith("binding."), std::vector<std::string>{"binding.Fire.key"});
}

TEST(Preferences, AWholeNumberWrittenWithAZeroFractionReadsAsAnInteger) {
    const auto prefs = engine::Preferences::FromJsonText(
        R"({"gamepad": 1.0, "fullScreen": 0.5, "screenShake": 3e9, "firstLoad": -2.0})");
    ASSERT_TRUE(prefs) << prefs.error();
    EXPECT_EQ(prefs->GetInt("gamepad", 0), 1);
    EXPECT_EQ(prefs->GetInt("firstLoad", 0), -2);
    EXPECT_EQ(prefs->GetInt("fullScreen", 7), 7) << "a fraction is no integer";
    // 3e9 is whole but above 2147483647, the largest 32-bit int. Converting it would be undefined,
    // so the range has to be checked before the cast.
    EXPECT_EQ(prefs->GetInt("screenShake", 7), 7) << "out of an integer's range";
    EXPECT_EQ(prefs->GetFloat("gamepad", 0.0f), 1.0f) << "and still reads as the float it is";
}

TEST(Preferences, NonFiniteFloatsAreRefused) {
    engine::LogCapture capture;
    engine::Preferences prefs;
    // JSON cannot express NaN, so the value is refused when it is set and the key stays absent.
    prefs.SetFloat("sfxVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.HasKey("sfxVolume"));
    EXPECT_TRUE(capture.ContainsError("sfxVolume"));
}

// One bad value rejects the whole file: besides cut-off JSON and stray bytes, the cases hold valid
// JSON with the wrong top level, and objects whose value is true or null.
class BrokenPreferences : public testing::TestWithParam<const char*> {};

TEST_P(BrokenPreferences, AreKeptAsideAndReadAsDefaults) {
    TempDir dir;
    dir.Write("preferences.json", GetParam());
    engine::LogCapture capture;
    engine::Preferences prefs(dir / "preferences.json");
    EXPECT_EQ(prefs.GetInt("gamepad", 5), 5);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("preferences.json.corrupt-"), std::string::npos)
        << capture.Errors()[0];
    const auto names = Entries(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(engine::ReadTextFile(dir / names[0]), GetParam()) << "the broken file is kept as it was";
    prefs.SetInt("gamepad", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPreferences,
                         testing::Values("{\"gamepad\": 1", "null", "[1, 2]", "{\"gamepad\": true}",
                                         "{\"sfxVolume\": null}", "\xff\xfe garbage"),
                         [](const auto& tested) {
                             return testing_support::TestName(
                                 fmt::format("{} {}", tested.index, tested.param));
                         });

class NotReadableFiles : public testing::TestWithParam<NotAFile> {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can call make without asking
    // CanMake again.
    void SetUp() override {
        if (!GetParam().CanMake()) {
            GTEST_SKIP() << "permissions do not stop root";
        }
    }
};

TEST_P(NotReadableFiles, AreNotReadAndSayWhy) {
    TempDir dir;
    const auto path = dir / "preferences.json";
    GetParam().make(path);
    const engine::FileText file = engine::ReadFileText(path);
    EXPECT_EQ(file.status, engine::FileText::Status::NotReadable);
    EXPECT_NE(file.reason.find(GetParam().reason), std::string::npos) << file.reason;
}

// Unlike a file with broken content, an unreadable one is neither moved nor replaced: its content
// was never seen, so writing over it could lose good settings.
TEST_P(NotReadableFiles, KeepPreferencesAtTheirDefaultsAndAreNeverWrittenOver) {
    TempDir dir;
    const auto path = dir / "preferences.json";
    GetParam().make(path);
    // symlink_status does not follow links, so a link at this path is compared as the link itself.
    const auto before = std::filesystem::symlink_status(path).type();
    engine::LogCapture capture;
    engine::Preferences prefs(path);
    EXPECT_EQ(prefs.GetInt("gamepad", 5), 5);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find(path.string()), std::string::npos) << capture.Errors()[0];
    EXPECT_NE(capture.Errors()[0].find(GetParam().reason), std::string::npos) << capture.Errors()[0];

    prefs.SetInt("gamepad", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(capture.Errors().size(), 2u) << "the refused write is reported";
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << "the file is left as it was";
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"preferences.json"}))
        << "nothing set aside or added";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotReadableFiles, testing::ValuesIn(testing_support::NotAFileKinds()),
                         [](const auto& param) { return testing_support::NotAFileName(param.param); });

TEST(ReadFileText, RefusesAFileAboveTheSizeLimit) {
    TempDir dir;
    dir.Write("big.json", std::string(101, ' '));
    // The limit is inclusive: 101 bytes are refused at 100 and read at 101.
    EXPECT_EQ(engine::ReadFileText(dir / "big.json", 100).status, engine::FileText::Status::NotReadable);
    EXPECT_EQ(engine::ReadFileText(dir / "big.json", 101).text.size(), 101u);
    EXPECT_EQ(engine::ReadFileText(dir / "absent.json").status, engine::FileText::Status::Missing);
}

TEST(StaleTemporaryFiles, OnlyOldOnesOfThisFileAreRemovedAtStart) {
    TempDir dir;
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // A temporary's name is a dot, the file's name, a dot and six letters or digits. Ab3xZ has
    // five, Ab3xZ90 has seven and Ab-xZ9 holds a hyphen; the last two names lack the leading dot
    // or belong to another file.
    for (const char* name : {".preferences.json.Ab3xZ9", ".preferences.json.fresh1",
                             ".preferences.json.Ab3xZ", ".preferences.json.Ab3xZ90",
                             ".preferences.json.Ab-xZ9", "preferences.json.Ab3xZ9", ".other.json.Ab3xZ9"}) {
        dir.Write(name, "partial");
        if (std::string_view(name) != ".preferences.json.fresh1") {
            std::filesystem::last_write_time(dir / name, old);
        }
    }
    // The suffix has six letters and the time is old, so only being a folder saves it.
    std::filesystem::create_directory(dir / ".preferences.json.Folder");
    std::filesystem::last_write_time(dir / ".preferences.json.Folder", old);

    // Constructing the object runs the clean-up, and it creates no preferences.json, as the
    // listing shows.
    engine::Preferences prefs(dir / "preferences.json");
    EXPECT_EQ(
        Entries(dir.Path()),
        (std::vector<std::string>{".other.json.Ab3xZ9", ".preferences.json.Ab-xZ9", ".preferences.json.Ab3xZ",
                                  ".preferences.json.Ab3xZ90", ".preferences.json.Folder",
                                  ".preferences.json.fresh1", "preferences.json.Ab3xZ9"}))
        << "only the old temporary file of an interrupted write goes; a fresh one may be a write in progress";
}

TEST(AppPaths, FollowXdgAndIgnoreRelativeValues) {
    const EnvScope dataHome("XDG_DATA_HOME", "/tmp/xdg-data");
    const EnvScope configHome("XDG_CONFIG_HOME", "relative/config");
    const EnvScope home("HOME", "/home/player");
    const auto paths = engine::AppPaths::Resolve("dreamarena", std::nullopt, std::nullopt);
    EXPECT_EQ(paths.persistentData, "/tmp/xdg-data/dreamarena");
    EXPECT_EQ(paths.config, "/home/player/.config/dreamarena");
    // An explicit folder wins over the environment and is used as it stands, without the
    // application's name appended.
    const auto overridden =
        engine::AppPaths::Resolve("dreamarena", std::filesystem::path("/d"), std::nullopt);
    EXPECT_EQ(overridden.persistentData, "/d");
}

} // namespace
