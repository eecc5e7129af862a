/*
 * Checks how game settings move between memory, the preferences and the display. Tests that need a
 * restart use a temporary folder: an inner scope holds the first Preferences and GameSettings, and
 * new ones then read the same file. The others load the StartUp scene in a test game or parse
 * preferences from text. Together they cover defaults, saving, resetting, the display mode and the
 * limits on the assist options.
 */
#include "game/persistence/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::GameSettings;
using testing_support::TempDir;

TEST(GameSettings, FirstStartUsesTheDefaultsInAWindow) {
    testing_support::TestGame game;
    engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    EXPECT_EQ(GameSettings::Of(game.World()).m_gamepad, 0);
    EXPECT_EQ(GameSettings::Of(game.World()).m_fullScreen, 0);
    EXPECT_EQ(GameSettings::Of(game.World()).m_sfxVolume, 1.0f);
    EXPECT_EQ(GameSettings::Of(game.World()).m_bgmVolume, 0.5f);
    EXPECT_EQ(GameSettings::Of(game.World()).m_screenShake, 1.0f);
    EXPECT_EQ(GameSettings::Of(game.World()).m_firstLoad, 1);
    EXPECT_FALSE(GameSettings::StoredFullScreen(game.App().Prefs()));
    EXPECT_FALSE(game.App().FullScreen()) << "loading the settings never switches the display";
}

TEST(GameSettings, FollowTheDisplaysModeAndStoreEachSwitchAtOnce) {
    testing_support::TestGame game;
    // This changes the preferences in memory only; the file check further down finds no such key,
    // which shows that nothing has been written yet.
    game.App().Prefs().SetInt("fullScreen", 1);
    ASSERT_TRUE(GameSettings::StoredFullScreen(game.App().Prefs()));
    game.App().SetFullScreen(false); // --windowed for this run
    engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    EXPECT_EQ(GameSettings::Of(game.World()).m_fullScreen, 0) << "the display's mode, not the stored one";
    // A second Preferences on the same file sees what is on disk, not what the game holds in
    // memory. The fallback of -1 is neither mode, so getting it back means the key is absent.
    EXPECT_EQ(engine::Preferences(game.App().Prefs().File()).GetInt("fullScreen", -1), -1)
        << "a mode given for one run is not stored";
    // No save is called here: the switch alone has to update both the loaded settings and the
    // file.
    game.App().SetFullScreen(true);
    EXPECT_EQ(GameSettings::Of(game.World()).m_fullScreen, 1);
    EXPECT_EQ(engine::Preferences(game.App().Prefs().File()).GetInt("fullScreen", -1), 1);
}

TEST(GameSettings, ResetKeepsTheShakeStrengthAndSavesTheDefaults) {
    TempDir dir;
    {
        engine::Preferences prefs(dir / "preferences.json");
        GameSettings settings;
        settings.LoadSettings(prefs);
        settings.m_gamepad = 1;
        settings.m_sfxVolume = 0.2f;
        settings.m_screenShake = 0.3f;
        // The reset has to store its result itself, as the test never calls SaveSettings.
        settings.ResetToDefaults(prefs);
    }
    engine::Preferences stored(dir / "preferences.json");
    // Compared exactly, so 0.3f has to survive being written to the file and read back. The -1
    // fallbacks make a missing key fail instead of passing as a default.
    EXPECT_EQ(stored.GetFloat("screenShake", -1.0f), 0.3f);
    EXPECT_EQ(stored.GetInt("gamepad", -1), 0);
    EXPECT_EQ(stored.GetFloat("sfxVolume", -1.0f), 1.0f);
    EXPECT_EQ(stored.GetFloat("bgmVolume", -1.0f), 0.5f);
    EXPECT_EQ(stored.GetInt("fullScreen", -1), 0);
}

TEST(GameSettings, AChangeNotSavedIsLostOnRestart) {
    TempDir dir;
    {
        engine::Preferences prefs(dir / "preferences.json");
        GameSettings settings;
        settings.LoadSettings(prefs);
        settings.SaveSettings(prefs);
        // Changed after the save, so the file still holds the default of 0.5 that the restart has
        // to bring back.
        settings.m_bgmVolume = 0.1f;
    }
    engine::Preferences restarted(dir / "preferences.json");
    GameSettings settings;
    settings.LoadSettings(restarted);
    EXPECT_EQ(settings.m_bgmVolume, 0.5f);
}

TEST(GameSettings, AssistOptionsAreOffUntilChosenAndComeBackAfterARestart) {
    TempDir dir;
    {
        engine::Preferences prefs(dir / "preferences.json");
        GameSettings settings;
        settings.LoadSettings(prefs);
        EXPECT_EQ(settings.m_assistInvulnerability, 0.0f);
        EXPECT_EQ(settings.m_assistGameSpeed, 1.0f);
        EXPECT_EQ(settings.m_assistExtraLives, 0);
        EXPECT_FALSE(settings.AssistOn());
        settings.m_assistInvulnerability = 0.7f;
        settings.m_assistGameSpeed = 0.65f;
        settings.m_assistExtraLives = 3;
        ASSERT_TRUE(settings.SaveSettings(prefs));
        // The reset comes after the save and writes to the same preferences, so the values read
        // after the restart also prove that it did not overwrite the stored assist options.
        settings.ResetToDefaults(prefs);
        EXPECT_EQ(settings.m_assistExtraLives, 3) << "a reset of the settings keeps the assist options";
    }
    engine::Preferences restarted(dir / "preferences.json");
    GameSettings settings;
    settings.LoadSettings(restarted);
    EXPECT_EQ(settings.m_assistInvulnerability, 0.7f);
    EXPECT_EQ(settings.m_assistGameSpeed, 0.65f);
    EXPECT_EQ(settings.m_assistExtraLives, 3);
    EXPECT_TRUE(settings.AssistOn());
}

struct StoredAssistCase {
    const char* name;
    const char* file; // the preferences file's text
    float invulnerability;
    float gameSpeed;
    int32_t extraLives;
    const char* logged; // the start of the error line, "" for none
};

// A number outside its range moves to the nearest end: 5 becomes 1, a speed of 0.1 becomes 0.6 and
// 99 lives become 3. A value of the wrong type falls back to the default instead, so 1.5 lives
// give 0 and are not rounded. The ends themselves are valid and log nothing, and a key that is
// absent takes its default of 0, 1 or 0 in silence.
const StoredAssistCase kStoredAssistCases[] = {
    {"InRange", R"({"assistInvulnerability": 0.3, "assistGameSpeed": 0.8, "assistExtraLives": 1})", 0.3f,
     0.8f, 1, ""},
    {"Ends", R"({"assistInvulnerability": 1.0, "assistGameSpeed": 0.6, "assistExtraLives": 3})", 1.0f, 0.6f,
     3, ""},
    {"GraceTooLong", R"({"assistInvulnerability": 5.0})", 1.0f, 1.0f, 0,
     "Preference \"assistInvulnerability\" is 5, outside 0 to 1; using 1"},
    {"GraceNegative", R"({"assistInvulnerability": -0.5})", 0.0f, 1.0f, 0,
     "Preference \"assistInvulnerability\" is -0.5"},
    {"SpeedTooSlow", R"({"assistGameSpeed": 0.1})", 0.0f, 0.6f, 0, "Preference \"assistGameSpeed\" is 0.1"},
    {"SpeedTooFast", R"({"assistGameSpeed": 3.0})", 0.0f, 1.0f, 0, "Preference \"assistGameSpeed\" is 3"},
    {"SpeedAString", R"({"assistGameSpeed": "slow"})", 0.0f, 1.0f, 0,
     "Preference \"assistGameSpeed\" is not a decimal number"},
    {"TooManyLives", R"({"assistExtraLives": 99})", 0.0f, 1.0f, 3, "Preference \"assistExtraLives\" is 99"},
    {"NegativeLives", R"({"assistExtraLives": -2})", 0.0f, 1.0f, 0, "Preference \"assistExtraLives\" is -2"},
    {"HalfALife", R"({"assistExtraLives": 1.5})", 0.0f, 1.0f, 0,
     "Preference \"assistExtraLives\" is not a whole number"},
};

class StoredAssistOptions : public testing::TestWithParam<StoredAssistCase> {};

TEST_P(StoredAssistOptions, AreKeptInTheirRangesAndAStrayValueIsLoggedWithItsKey) {
    const StoredAssistCase& c = GetParam();
    const auto prefs = engine::Preferences::FromJsonText(c.file);
    ASSERT_TRUE(prefs) << prefs.error();
    engine::LogCapture log;
    // Has to exist before LoadSettings runs, or the error line would be missed.
    GameSettings settings;
    settings.LoadSettings(*prefs);
    EXPECT_EQ(settings.m_assistInvulnerability, c.invulnerability);
    EXPECT_EQ(settings.m_assistGameSpeed, c.gameSpeed);
    EXPECT_EQ(settings.m_assistExtraLives, c.extraLives);
    const auto errors = log.Errors();
    if (std::string(c.logged).empty()) {
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the line
        // begins with the expected text.
        EXPECT_EQ(errors.front().rfind(c.logged, 0), 0u) << errors.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredAssistOptions, testing::ValuesIn(kStoredAssistCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
