#pragma once

#include "engine/data/Declarations.h"

#include <cstdint>

namespace engine {
class Application;
class Preferences;
class World;
} // namespace engine

namespace game {

// The user's settings: one set per world, reached as GameSettings::Of(world), kept in the stored
// preferences under fixed keys. The volumes, the shake and the hint are zero until LoadSettings runs
// (so sound is silent and shake off until then); values are used as read, unclamped, except the UI
// scale, which must keep the UI on the screen, and the assist options, whose stored values are kept
// within their ranges (a value outside is logged with its key).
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

    // Assist options, all off by default so that the game's own rules stand. Seconds the player
    // ignores every kind of damage after a hit that cost a heart ("assistInvulnerability").
    float m_assistInvulnerability = 0.0f;
    // How fast a stage's game time runs against real time, 1 = full speed ("assistGameSpeed").
    float m_assistGameSpeed = 1.0f;
    // Hearts added to the lives at the start of each round ("assistExtraLives").
    int32_t m_assistExtraLives = 0;
    // 1 once a game over has said where the assist options are ("assistHintShown").
    int32_t m_assistHintShown = 0;

    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;
    static constexpr float kMaxAssistInvulnerability = 1.0f;
    static constexpr float kMinAssistGameSpeed = 0.6f;
    static constexpr int32_t kMaxAssistExtraLives = 3;

    static GameSettings& Of(engine::World& world);

    void LoadSettings(const engine::Preferences& preferences);
    // Writes every setting and flushes the store to disk at once; false (logged) when the flush failed.
    bool SaveSettings(engine::Preferences& preferences) const;
    // Gamepad off, windowed, effects 1, music 0.5, UI scale 1, hint and pause on focus loss on, then
    // saves; the shake strength, the shot palette, the assist options and the first-load marker stay
    // (a player who needs them keeps them).
    bool ResetToDefaults(engine::Preferences& preferences);
    // The display mode stored at the end of the last run ("fullScreen"), to open the window in.
    static bool StoredFullScreen(const engine::Preferences& preferences);
    // From now on every switch of the display mode, whichever way it came (a key, the settings box,
    // a reset, the window manager), becomes m_fullScreen and is stored at once; m_fullScreen starts
    // as the display's mode now.
    void FollowDisplayMode(engine::Application& application);
    // Puts the UI scale into the world's UI, within its range.
    static void ApplyUiScale(engine::World& world);
    // Whether any assist option is on.
    bool AssistOn() const;
    // The assist options as event fields: invulnerability, gameSpeed, extraLives.
    engine::Json AssistFields() const;
    // Writes "settings_saved" with every setting to the world's event log, if it has one.
    void WriteSavedEvent(engine::World& world) const;
    // Marks the assist hint as shown and stores that at once; false (logged) when the flush failed.
    bool StoreAssistHintShown(engine::Preferences& preferences);
};

} // namespace game
