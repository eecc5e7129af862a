#pragma once

#include <cstdint>

namespace engine {
class Preferences;
class World;
} // namespace engine

namespace game {

// The user's settings: one set per world, reached as GameSettings::Of(world), kept in the stored
// preferences under fixed keys. The volumes, the shake and the hint are zero until LoadSettings runs
// (so sound is silent and shake off until then); values are used as read, unclamped, except the UI
// scale, which must keep the UI on the screen.
class GameSettings {
public:
    int32_t m_firstLoad = 0;
    int32_t m_gamepad = 0;
    int32_t m_fullScreen = 0;
    float m_sfxVolume = 0.0f;
    float m_bgmVolume = 0.0f;
    float m_screenShake = 0.0f;
    // 1 shows the controls hint when a stage starts, 0 never ("controlsHint").
    int32_t m_controlsHint = 0;
    // 1 tells shots apart by the colour-blind-safe palette instead of their own colours ("shotPalette").
    int32_t m_shotPalette = 0;
    // The UI's size, a factor on every canvas's scale ("uiScale"); kept within the range below.
    float m_uiScale = 1.0f;
    // 1 pauses a stage when the window loses the focus ("pauseOnFocusLoss"); unplugging the pad in
    // use pauses it either way.
    int32_t m_pauseOnFocusLoss = 1;

    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;

    static GameSettings& Of(engine::World& world);

    void LoadSettings(const engine::Preferences& preferences);
    // Writes every setting and flushes the store to disk at once; false (logged) when the flush failed.
    bool SaveSettings(engine::Preferences& preferences) const;
    // Gamepad off, windowed, effects 1, music 0.5, UI scale 1, hint and pause on focus loss on, then
    // saves; the shake strength, the shot palette and the first-load marker stay (a player who needs
    // them keeps them).
    bool ResetToDefaults(engine::Preferences& preferences);
    // Puts the world's UI scale setting into its UI, within its range.
    static void ApplyUiScale(engine::World& world);
};

} // namespace game
