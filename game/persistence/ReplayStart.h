#pragma once

#include "engine/core/Result.h"
#include "engine/core/Time.h"
#include "engine/data/Declarations.h"
#include "engine/input/HeldInput.h"
#include "game/persistence/SaveData.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Preferences;
} // namespace engine

namespace game {

// Everything a run recorded in a stage starts from that its input does not say, carried in the
// recording's first line ("run"), so that the run plays back exactly in a world of its own on any
// machine: the chosen stage and difficulty, the progress that changes play (the unlocked weapons a box
// picks from, the hi-scores), the stored settings that change play, the clocks and the random source,
// and what was held down on the devices when the stage began.
struct ReplayStart {
    // One stored preference, a number or a text.
    struct Preference {
        std::string m_key;
        bool m_isText = false;
        double m_number = 0.0;
        std::string m_text;
        bool operator==(const Preference&) const = default;
        static void Declare(engine::RecordFields<Preference>& fields);
    };
    struct Pad {
        double m_id = 0.0;
        std::vector<float> m_axes;
        std::vector<int32_t> m_buttons;
        static void Declare(engine::RecordFields<Pad>& fields);
    };

    // The preferences that change how a run plays (aiming, the shake that moves the camera the mouse
    // aims through, the UI's size and language that place the buttons a click hits, pausing on a lost
    // focus, the assist options), and every key binding. The one place to name a new one.
    static constexpr std::array<std::string_view, 9> kPlayPreferences = {
        "gamepad",  "screenShake",           "uiScale",         "pauseOnFocusLoss", "controlsHint",
        "language", "assistInvulnerability", "assistGameSpeed", "assistExtraLives"};
    static constexpr std::string_view kPlayPreferencePrefix = "binding.";

    std::string m_stageName;
    bool m_hardMode = false;
    std::vector<std::string> m_unlockedWeapons;
    std::vector<SaveData::Save::StageRecord> m_stageRecords;
    std::vector<Preference> m_settings;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_fixedAccumulator = 0.0;
    float m_timeScale = 1.0f;
    float m_fixedStep = engine::Time::kDefaultFixedStep;
    double m_frame = 0.0;
    std::string m_random;
    std::vector<int32_t> m_keys;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    std::vector<int32_t> m_mouseButtons;
    std::vector<Pad> m_pads;
    int32_t m_lastDevice = 0;
    bool m_touchSeen = false;
    bool m_cursorVisible = true;
    bool m_cursorLocked = false;

    static void Declare(engine::RecordFields<ReplayStart>& fields);

    // The play preferences as they are stored now.
    static std::vector<Preference> PlaySettings(const engine::Preferences& preferences);
    // Stores them (and only them) into another store.
    static void StoreSettings(const std::vector<Preference>& settings, engine::Preferences& preferences);

    engine::Time::Clocks Clocks() const;
    void SetClocks(const engine::Time::Clocks& clocks);
    engine::HeldInput Held() const;
    void SetHeld(const engine::HeldInput& held);

    engine::Json ToJson() const;
    // Reads the record from a recording's "run"; an error saying what is wrong with it.
    static engine::Outcome FromJson(const engine::Json& json, const std::string& file, ReplayStart& start);
};

} // namespace game
