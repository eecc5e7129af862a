#include "game/persistence/GameSettings.h"

#include "engine/platform/Preferences.h"

namespace game {

namespace {
constexpr int32_t kDefaultFirstLoad = 1;
constexpr int32_t kDefaultGamepad = 0;
constexpr int32_t kDefaultFullScreen = 0;
constexpr float kDefaultSfxVolume = 1.0f;
constexpr float kDefaultBgmVolume = 0.5f;
constexpr float kDefaultScreenShake = 1.0f;
constexpr int32_t kDefaultControlsHint = 1;
} // namespace

void GameSettings::LoadSettings(const engine::Preferences& preferences) {
    m_firstLoad = preferences.GetInt("firstLoad", kDefaultFirstLoad);
    m_gamepad = preferences.GetInt("gamepad", kDefaultGamepad);
    m_fullScreen = preferences.GetInt("fullScreen", kDefaultFullScreen);
    m_sfxVolume = preferences.GetFloat("sfxVolume", kDefaultSfxVolume);
    m_bgmVolume = preferences.GetFloat("bgmVolume", kDefaultBgmVolume);
    m_screenShake = preferences.GetFloat("screenShake", kDefaultScreenShake);
    m_controlsHint = preferences.GetInt("controlsHint", kDefaultControlsHint);
}

bool GameSettings::SaveSettings(engine::Preferences& preferences) {
    preferences.SetInt("firstLoad", m_firstLoad);
    preferences.SetInt("gamepad", m_gamepad);
    preferences.SetInt("fullScreen", m_fullScreen);
    preferences.SetFloat("sfxVolume", m_sfxVolume);
    preferences.SetFloat("bgmVolume", m_bgmVolume);
    preferences.SetFloat("screenShake", m_screenShake);
    return preferences.Flush();
}

bool GameSettings::ResetToDefaults(engine::Preferences& preferences) {
    m_gamepad = kDefaultGamepad;
    m_fullScreen = kDefaultFullScreen;
    m_sfxVolume = kDefaultSfxVolume;
    m_bgmVolume = kDefaultBgmVolume;
    return SaveSettings(preferences);
}

} // namespace game
