#pragma once

#include <cstdint>

namespace engine {
class Preferences;
}

namespace game {

// The user's settings: process-wide values kept in the stored preferences under fixed keys. All are
// zero until LoadSettings runs (so sound is silent and shake off until then); values are used as
// read, unclamped.
class GameSettings {
public:
    GameSettings() = delete;

    static inline int32_t m_firstLoad = 0;
    static inline int32_t m_gamepad = 0;
    static inline int32_t m_fullScreen = 0;
    static inline float m_sfxVolume = 0.0f;
    static inline float m_bgmVolume = 0.0f;
    static inline float m_screenShake = 0.0f;
    // 1 shows the controls hint when a stage starts, 0 never ("controlsHint").
    static inline int32_t m_controlsHint = 0;

    static void LoadSettings(const engine::Preferences& preferences);
    // Writes every setting and flushes the store to disk at once; false (logged) when the flush failed.
    static bool SaveSettings(engine::Preferences& preferences);
    // Gamepad off, windowed, effects 1, music 0.5, then saves; shake and the first-load marker stay.
    static bool ResetToDefaults(engine::Preferences& preferences);
};

} // namespace game
