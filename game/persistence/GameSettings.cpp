#include "game/persistence/GameSettings.h"

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr int32_t kDefaultFirstLoad = 1;
constexpr int32_t kDefaultGamepad = 0;
constexpr int32_t kDefaultFullScreen = 0;
constexpr float kDefaultSfxVolume = 1.0f;
constexpr float kDefaultBgmVolume = 0.5f;
constexpr float kDefaultScreenShake = 1.0f;
constexpr int32_t kDefaultControlsHint = 1;
constexpr int32_t kDefaultShotPalette = 0;
constexpr float kDefaultUiScale = 1.0f;
constexpr int32_t kDefaultPauseOnFocusLoss = 1;
} // namespace

GameSettings& GameSettings::Of(engine::World& world) {
    return world.Service<GameSettings>();
}

void GameSettings::LoadSettings(const engine::Preferences& preferences) {
    m_firstLoad = preferences.GetInt("firstLoad", kDefaultFirstLoad);
    m_gamepad = preferences.GetInt("gamepad", kDefaultGamepad);
    m_fullScreen = preferences.GetInt("fullScreen", kDefaultFullScreen);
    m_sfxVolume = preferences.GetFloat("sfxVolume", kDefaultSfxVolume);
    m_bgmVolume = preferences.GetFloat("bgmVolume", kDefaultBgmVolume);
    m_screenShake = preferences.GetFloat("screenShake", kDefaultScreenShake);
    m_controlsHint = preferences.GetInt("controlsHint", kDefaultControlsHint);
    m_shotPalette = preferences.GetInt("shotPalette", kDefaultShotPalette);
    m_uiScale = preferences.GetFloat("uiScale", kDefaultUiScale);
    m_pauseOnFocusLoss = preferences.GetInt("pauseOnFocusLoss", kDefaultPauseOnFocusLoss);
}

bool GameSettings::SaveSettings(engine::Preferences& preferences) const {
    preferences.SetInt("firstLoad", m_firstLoad);
    preferences.SetInt("gamepad", m_gamepad);
    preferences.SetInt("fullScreen", m_fullScreen);
    preferences.SetFloat("sfxVolume", m_sfxVolume);
    preferences.SetFloat("bgmVolume", m_bgmVolume);
    preferences.SetFloat("screenShake", m_screenShake);
    preferences.SetInt("controlsHint", m_controlsHint);
    preferences.SetInt("shotPalette", m_shotPalette);
    preferences.SetFloat("uiScale", m_uiScale);
    preferences.SetInt("pauseOnFocusLoss", m_pauseOnFocusLoss);
    return preferences.Flush();
}

bool GameSettings::ResetToDefaults(engine::Preferences& preferences) {
    m_gamepad = kDefaultGamepad;
    m_fullScreen = kDefaultFullScreen;
    m_sfxVolume = kDefaultSfxVolume;
    m_bgmVolume = kDefaultBgmVolume;
    m_uiScale = kDefaultUiScale;
    m_controlsHint = kDefaultControlsHint;
    m_pauseOnFocusLoss = kDefaultPauseOnFocusLoss;
    return SaveSettings(preferences);
}

void GameSettings::ApplyUiScale(engine::World& world) {
    float& scale = Of(world).m_uiScale;
    scale = std::isfinite(scale) ? std::clamp(scale, kMinUiScale, kMaxUiScale) : kDefaultUiScale;
    if (engine::UiSystem* ui = world.GetSystem<engine::UiSystem>()) {
        ui->SetUiScale(scale);
    }
}

} // namespace game
