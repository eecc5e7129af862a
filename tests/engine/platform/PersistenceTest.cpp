#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TextFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestName.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing_support::TempDir;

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
    ASSERT_FALSE(engine::WriteFileAtomically(file, "old").has_value());
    ASSERT_FALSE(engine::WriteFileAtomically(file, "new").has_value());
    EXPECT_EQ(engine::ReadTextFile(file), "new");
    EXPECT_EQ(Entries(file.parent_path()), (std::vector<std::string>{"save.json"}));
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir / "save.json";
    ASSERT_FALSE(engine::WriteFileAtomically(file, "old").has_value());
    // A folder in the target's place makes the rename fail after the temporary file was written.
    const auto blocked = dir / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    const auto error = engine::WriteFileAtomically(blocked, "new");
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(engine::ReadTextFile(file), "old");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"blocked", "save.json"})) << "no temporary left";
}

TEST(CorruptFiles, AreSetAsideUnderANameThatKeepsThem) {
    TempDir dir;
    const auto file = dir / "prefs.json";
    dir.Write("prefs.json", "first");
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
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.GetInt("gamepad", 7), 7);
        prefs.SetInt("gamepad", 1);
        prefs.SetFloat("screenShake", 0.3f);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_NE(engine::ReadTextFile(file)->find("0.3\n"), std::string::npos) << *engine::ReadTextFile(file);
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("gamepad", 0), 1);
    EXPECT_EQ(prefs.GetFloat("screenShake", 0.0f), 0.3f);
    EXPECT_EQ(prefs.GetFloat("gamepad", -1.0f), -1.0f) << "an integer key does not read as a float";
}

TEST(Preferences, NonFiniteFloatsAreRefused) {
    engine::LogCapture capture;
    engine::Preferences prefs;
    prefs.SetFloat("sfxVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.HasKey("sfxVolume"));
    EXPECT_TRUE(capture.ContainsError("sfxVolume"));
}

class BrokenPreferences : public testing::TestWithParam<const char*> {};

TEST_P(BrokenPreferences, AreKeptAsideAndReadAsDefaults) {
    TempDir dir;
    dir.Write("preferences.json", GetParam());
    engine::LogCapture capture;
    engine::Preferences prefs(dir / "preferences.json");
    EXPECT_EQ(prefs.GetInt("gamepad", 5), 5);
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_NE(capture.Errors()[0].find("preferences.json.corrupt-"), std::string::npos) << capture.Errors()[0];
    const auto names = Entries(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(engine::ReadTextFile(dir / names[0]), GetParam()) << "the broken file is kept as it was";
    prefs.SetInt("gamepad", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPreferences,
                         testing::Values("{\"gamepad\": 1", "null", "[1, 2]", "{\"gamepad\": \"yes\"}",
                                         "{\"sfxVolume\": null}", "\xff\xfe garbage"),
                         [](const auto& tested) {
                             return testing_support::TestName(fmt::format("{} {}", tested.index, tested.param));
                         });

TEST(AppPaths, FollowXdgAndIgnoreRelativeValues) {
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    ::setenv("HOME", "/home/player", 1);
    const auto paths = engine::AppPaths::Resolve("dreamarena", std::nullopt, std::nullopt);
    EXPECT_EQ(paths.persistentData, "/tmp/xdg-data/dreamarena");
    EXPECT_EQ(paths.config, "/home/player/.config/dreamarena");
    const auto overridden = engine::AppPaths::Resolve("dreamarena", std::filesystem::path("/d"), std::nullopt);
    EXPECT_EQ(overridden.persistentData, "/d");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
