/*
 * Moves the user's settings between the members, the preference store, the window, the UI and the
 * event log. LoadSettings fills the members from the store, and SaveSettings writes them back
 * under the same keys and flushes once. Changing a member stores nothing by itself; the exceptions
 * that store at once are the display mode, through the listener set by FollowDisplayMode, and the
 * assist hint marker. FollowDisplayMode belongs after LoadSettings, which would otherwise replace
 * the display's actual mode with the stored one.
 */
#include "game/persistence/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace game {

namespace {
// What LoadSettings uses for a missing key. These are separate from the initialisers in the class:
// the music volume is 0 in a new object but 0.5 after loading from an empty store.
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
constexpr float kDefaultAssistInvulnerability = 0.0f;
constexpr float kDefaultAssistGameSpeed = 1.0f;
constexpr int32_t kDefaultAssistExtraLives = 0;
// Named because several functions use these two keys; a different spelling in one of them would
// split the setting into two stored values.
constexpr const char* kFullScreenKey = "fullScreen";
constexpr const char* kAssistHintShownKey = "assistHintShown";

// Fractions to three places: a float written as a double would show its binary tail (0.400000006).
double Fraction(float value) {
    // For 0.4f the product is about 400.000006, which rounds to 400 and gives 0.4 again. Anything
    // smaller than 0.0005 in size becomes 0.
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

// An assist option's stored value under key, kept within low..high: a value outside (a hand edit,
// another version) is logged and replaced by the nearest end, one of the wrong kind (a string, a
// fraction for a count, a whole number for a decimal one, which the store keeps apart) is logged and
// replaced by the default.
template <class T>
T ReadAssistOption(const engine::Preferences& preferences, std::string_view key, T defaultValue, T low,
                   T high) {
    const auto read = [&](T fallback) {
        if constexpr (std::is_same_v<T, float>) {
            return preferences.GetFloat(key, fallback);
        } else {
            return preferences.GetInt(key, fallback);
        }
    };
    // Only a value the store does not take as a T reads as whichever default it is given.
    if (preferences.HasKey(key) && read(T{0}) != read(T{1})) {
        engine::Log::Error("Preference \"{}\" is not {}; using {}", key,
                           std::is_same_v<T, float> ? "a decimal number (such as 0.8)" : "a whole number",
                           defaultValue);
        return defaultValue;
    }
    const T value = read(defaultValue);
    // A stored game speed of 0.4 becomes 0.6, and 5 extra lives become 3. The store keeps the old
    // value until the next SaveSettings.
    const T kept = std::clamp(value, low, high);
    if (kept != value) {
        engine::Log::Error("Preference \"{}\" is {}, outside {} to {}; using {}", key, value, low, high,
                           kept);
    }
    return kept;
}
} // namespace

GameSettings& GameSettings::Of(engine::World& world) {
    return world.Service<GameSettings>();
}

// Overwrites every member, so changes not yet saved are lost. The UI scale is taken as read here
// and comes into its range in ApplyUiScale.
void GameSettings::LoadSettings(const engine::Preferences& preferences) {
    m_firstLoad = preferences.GetInt("firstLoad", kDefaultFirstLoad);
    m_gamepad = preferences.GetInt("gamepad", kDefaultGamepad);
    m_fullScreen = preferences.GetInt(kFullScreenKey, kDefaultFullScreen);
    m_sfxVolume = preferences.GetFloat("sfxVolume", kDefaultSfxVolume);
    m_bgmVolume = preferences.GetFloat("bgmVolume", kDefaultBgmVolume);
    m_screenShake = preferences.GetFloat("screenShake", kDefaultScreenShake);
    m_controlsHint = preferences.GetInt("controlsHint", kDefaultControlsHint);
    m_shotPalette = preferences.GetInt("shotPalette", kDefaultShotPalette);
    m_uiScale = preferences.GetFloat("uiScale", kDefaultUiScale);
    m_pauseOnFocusLoss = preferences.GetInt("pauseOnFocusLoss", kDefaultPauseOnFocusLoss);
    m_assistInvulnerability = ReadAssistOption(
        preferences, "assistInvulnerability", kDefaultAssistInvulnerability, 0.0f, kMaxAssistInvulnerability);
    m_assistGameSpeed =
        ReadAssistOption(preferences, "assistGameSpeed", kDefaultAssistGameSpeed, kMinAssistGameSpeed, 1.0f);
    m_assistExtraLives =
        ReadAssistOption(preferences, "assistExtraLives", kDefaultAssistExtraLives, 0, kMaxAssistExtraLives);
    m_assistHintShown = preferences.GetInt(kAssistHintShownKey, 0);
}

// Each key and its type must match the read in LoadSettings, since the store keeps whole and
// decimal numbers apart. A new setting needs a line in both.
bool GameSettings::SaveSettings(engine::Preferences& preferences) const {
    preferences.SetInt("firstLoad", m_firstLoad);
    preferences.SetInt("gamepad", m_gamepad);
    preferences.SetInt(kFullScreenKey, m_fullScreen);
    preferences.SetFloat("sfxVolume", m_sfxVolume);
    preferences.SetFloat("bgmVolume", m_bgmVolume);
    preferences.SetFloat("screenShake", m_screenShake);
    preferences.SetInt("controlsHint", m_controlsHint);
    preferences.SetInt("shotPalette", m_shotPalette);
    preferences.SetFloat("uiScale", m_uiScale);
    preferences.SetInt("pauseOnFocusLoss", m_pauseOnFocusLoss);
    preferences.SetFloat("assistInvulnerability", m_assistInvulnerability);
    preferences.SetFloat("assistGameSpeed", m_assistGameSpeed);
    preferences.SetInt("assistExtraLives", m_assistExtraLives);
    preferences.SetInt(kAssistHintShownKey, m_assistHintShown);
    return preferences.Flush();
}

// Changes just the members and the store. The window's mode and the UI's scale are not touched
// here, so the caller has to apply them, the scale through ApplyUiScale.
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

// Static, so it can be asked before any settings are loaded. Only exactly 1 means full screen; a
// stored 2 opens a window.
bool GameSettings::StoredFullScreen(const engine::Preferences& preferences) {
    return preferences.GetInt(kFullScreenKey, kDefaultFullScreen) == 1;
}

void GameSettings::FollowDisplayMode(engine::Application& application) {
    m_fullScreen = application.FullScreen() ? 1 : 0;
    engine::Preferences& preferences = application.Prefs();
    // The listener holds this object and the application's preferences by reference, so both must
    // live as long as it can be called.
    application.SetFullScreenListener([this, &preferences](bool fullScreen) {
        m_fullScreen = fullScreen ? 1 : 0;
        preferences.SetInt(kFullScreenKey, m_fullScreen);
        preferences.Flush();
    });
}

bool GameSettings::AssistOn() const {
    // Each option is compared with its neutral value: 0 for the seconds and the lives, but 1 for
    // the speed, where a lower value such as 0.8 is the help.
    return m_assistInvulnerability > 0.0f || m_assistGameSpeed < 1.0f || m_assistExtraLives > 0;
}

engine::Json GameSettings::AssistFields() const {
    return {{"invulnerability", Fraction(m_assistInvulnerability)},
            {"gameSpeed", Fraction(m_assistGameSpeed)},
            {"extraLives", m_assistExtraLives}};
}

// The first-load and hint-shown markers are not among the fields; the assist options go in as a
// nested object.
void GameSettings::WriteSavedEvent(engine::World& world) const {
    engine::EventLog* events = world.Events();
    if (events == nullptr) {
        return;
    }
    engine::Json fields = {{"gamepad", m_gamepad},
                           {"fullScreen", m_fullScreen},
                           {"sfxVolume", Fraction(m_sfxVolume)},
                           {"bgmVolume", Fraction(m_bgmVolume)},
                           {"screenShake", Fraction(m_screenShake)},
                           {"uiScale", Fraction(m_uiScale)},
                           {"shotPalette", m_shotPalette},
                           {"controlsHint", m_controlsHint},
                           {"pauseOnFocusLoss", m_pauseOnFocusLoss}};
    fields["assist"] = AssistFields();
    events->Write(world.GetTime().GameTime(), "settings_saved", fields);
}

// Puts in this one key, so unsaved changes to other members are not stored along with it.
bool GameSettings::StoreAssistHintShown(engine::Preferences& preferences) {
    m_assistHintShown = 1;
    preferences.SetInt(kAssistHintShownKey, m_assistHintShown);
    return preferences.Flush();
}

void GameSettings::ApplyUiScale(engine::World& world) {
    float& scale = Of(world).m_uiScale;
    // The result goes back into the member, so a later save stores the corrected scale: 2.0
    // becomes 1.5. NaN and the infinities become 1, tested first because a clamp would let NaN
    // through.
    scale = std::isfinite(scale) ? std::clamp(scale, kMinUiScale, kMaxUiScale) : kDefaultUiScale;
    if (engine::UiSystem* ui = world.GetSystem<engine::UiSystem>()) {
        ui->SetUiScale(scale);
    }
}

} // namespace game
