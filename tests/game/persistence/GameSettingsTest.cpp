#include "game/persistence/GameSettings.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

using game::GameSettings;
using testing_support::TempDir;

TEST(GameSettings, FirstStartUsesTheDefaultsAndAWindowed2400By1080Display) {
    testing_support::TestGame game;
    engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    const GameSettings& settings = GameSettings::Of(game.World());
    EXPECT_EQ(settings.m_gamepad, 0);
    EXPECT_EQ(settings.m_fullScreen, 0);
    EXPECT_EQ(settings.m_sfxVolume, 1.0f);
    EXPECT_EQ(settings.m_bgmVolume, 0.5f);
    EXPECT_EQ(settings.m_screenShake, 1.0f);
    EXPECT_EQ(settings.m_firstLoad, 1);
    ASSERT_TRUE(game.App().RequestedDisplay());
    EXPECT_EQ(*game.App().RequestedDisplay(), (engine::Application::DisplayMode{2400, 1080, false}));
}

TEST(GameSettings, StoredFullScreenStartsFullScreen) {
    testing_support::TestGame game;
    game.App().Prefs().SetInt("fullScreen", 1);
    engine::SceneManager::Of(game.World()).LoadSceneNow("StartUp");
    EXPECT_EQ(*game.App().RequestedDisplay(), (engine::Application::DisplayMode{2400, 1080, true}));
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
        settings.ResetToDefaults(prefs);
    }
    engine::Preferences stored(dir / "preferences.json");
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
        settings.m_bgmVolume = 0.1f;
    }
    engine::Preferences restarted(dir / "preferences.json");
    GameSettings settings;
    settings.LoadSettings(restarted);
    EXPECT_EQ(settings.m_bgmVolume, 0.5f);
}

} // namespace
