/*
 * Converts what a recorded run starts from between the engine's objects and a flat record that is
 * stored as JSON. For a recording, SetClocks and SetHeld copy the engine's state in, PlaySettings
 * collects the stored preferences and ToJson encodes the record. For playback, FromJson decodes
 * it, and Clocks, Held and StoreSettings hand the parts back. Numbers from a recording are limited
 * in two ways: the checks named in Declare refuse a value, while the clamps in Clocks and Held
 * pull it into range.
 */
#include "game/persistence/ReplayStart.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/data/StoredRecord.h"
#include "engine/platform/Preferences.h"

#include <algorithm>

namespace game {

namespace {
// An empty string accepts the value; other text says what was expected. Held casts the number
// straight to InputDevice, so this check is what keeps a decoded -1 out of the enum.
std::string ValidDevice(const int32_t& device) {
    return device >= 0 && device <= static_cast<int32_t>(engine::InputDevice::Touch)
               ? std::string()
               : "a device number from 0 to 3";
}
} // namespace

void ReplayStart::Preference::Declare(engine::RecordFields<Preference>& fields) {
    fields.Required("key", &Preference::m_key, "the preference's name")
        .Field("isText", &Preference::m_isText)
        .Field("number", &Preference::m_number)
        .Field("text", &Preference::m_text);
}

void ReplayStart::Pad::Declare(engine::RecordFields<Pad>& fields) {
    fields.Required("id", &Pad::m_id, "the pad's number")
        .Field("axes", &Pad::m_axes)
        .Field("buttons", &Pad::m_buttons);
}

// The names are the keys of the stored record, for writing and reading alike, so renaming one
// breaks the match with recordings already made.
void ReplayStart::Declare(engine::RecordFields<ReplayStart>& fields) {
    fields.Required("stageName", &ReplayStart::m_stageName, "the stage's name")
        .Field("hardMode", &ReplayStart::m_hardMode)
        .Field("unlockedWeapons", &ReplayStart::m_unlockedWeapons)
        .Field("stageRecords", &ReplayStart::m_stageRecords)
        .Field("settings", &ReplayStart::m_settings)
        .Field("gameTime", &ReplayStart::m_gameTime)
        .Field("realTime", &ReplayStart::m_realTime)
        .Field("fixedAccumulator", &ReplayStart::m_fixedAccumulator)
        .Field("timeScale", &ReplayStart::m_timeScale)
        .Field("fixedStep", &ReplayStart::m_fixedStep, engine::Positive<float>)
        .Field("frame", &ReplayStart::m_frame)
        .Required("random", &ReplayStart::m_random, "the random source's state")
        .Field("keys", &ReplayStart::m_keys)
        .Field("mouseX", &ReplayStart::m_mouseX)
        .Field("mouseY", &ReplayStart::m_mouseY)
        .Field("mouseButtons", &ReplayStart::m_mouseButtons)
        .Field("pads", &ReplayStart::m_pads)
        .Field("lastDevice", &ReplayStart::m_lastDevice, ValidDevice)
        .Field("touchSeen", &ReplayStart::m_touchSeen)
        .Field("cursorVisible", &ReplayStart::m_cursorVisible)
        .Field("cursorLocked", &ReplayStart::m_cursorLocked);
}

// Lists the fixed keys first, then the bindings. A preference that is not stored is left out
// instead of being recorded with a default, so StoreSettings leaves that key alone in the
// receiving store.
std::vector<ReplayStart::Preference> ReplayStart::PlaySettings(const engine::Preferences& preferences) {
    std::vector<std::string> keys(kPlayPreferences.begin(), kPlayPreferences.end());
    for (std::string& key : preferences.KeysStartingWith(kPlayPreferencePrefix)) {
        keys.push_back(std::move(key));
    }
    std::vector<Preference> settings;
    for (const std::string& key : keys) {
        if (!preferences.HasKey(key)) {
            continue;
        }
        Preference& setting = settings.emplace_back();
        setting.m_key = key;
        // Text is tried first because a stored value does not say its type here; what has no text
        // is read as a number.
        if (auto text = preferences.GetString(key)) {
            setting.m_isText = true;
            setting.m_text = std::move(*text);
        } else {
            // An integer setting (the gamepad switch, extra lives) as well as a float one.
            setting.m_number = preferences.GetNumber(key).value_or(0.0);
        }
    }
    return settings;
}

// Numbers go back through SetFloat whatever they were before: an integer setting of 3 is recorded
// as 3.0 and stored as a float. Keys the list does not name keep their value.
void ReplayStart::StoreSettings(const std::vector<Preference>& settings, engine::Preferences& preferences) {
    const auto isPlayPreference = [](std::string_view key) {
        // "binding.Fire.key" passes by its prefix and "language" by the list; a key that matches
        // neither is skipped without an error.
        return key.starts_with(kPlayPreferencePrefix) ||
               std::find(kPlayPreferences.begin(), kPlayPreferences.end(), key) != kPlayPreferences.end();
    };
    for (const Preference& setting : settings) {
        // A recording sets what changes play, never another of the store's keys.
        if (!isPlayPreference(setting.m_key)) {
            continue;
        }
        if (setting.m_isText) {
            preferences.SetString(setting.m_key, setting.m_text);
        } else {
            preferences.SetFloat(setting.m_key, static_cast<float>(setting.m_number));
        }
    }
}

engine::Time::Clocks ReplayStart::Clocks() const {
    engine::Time::Clocks clocks;
    clocks.gameTime = m_gameTime;
    clocks.realTime = m_realTime;
    clocks.fixedAccumulator = m_fixedAccumulator;
    clocks.timeScale = m_timeScale;
    clocks.fixedStep = m_fixedStep;
    // Casting a negative double to uint64_t is undefined, so -5 becomes frame 0 first. The upper
    // limit lies just below 2^53 (about 9.007e15), up to which a double holds each whole number
    // exactly.
    clocks.frame = static_cast<uint64_t>(std::clamp(m_frame, 0.0, 9.0e15));
    return clocks;
}

void ReplayStart::SetClocks(const engine::Time::Clocks& clocks) {
    m_gameTime = clocks.gameTime;
    m_realTime = clocks.realTime;
    m_fixedAccumulator = clocks.fixedAccumulator;
    m_timeScale = clocks.timeScale;
    m_fixedStep = clocks.fixedStep;
    m_frame = static_cast<double>(clocks.frame);
}

engine::HeldInput ReplayStart::Held() const {
    engine::HeldInput held;
    held.keys.assign(m_keys.begin(), m_keys.end());
    held.mousePosition = {m_mouseX, m_mouseY};
    held.mouseButtons.assign(m_mouseButtons.begin(), m_mouseButtons.end());
    for (const Pad& pad : m_pads) {
        engine::HeldInput::Pad& copy = held.pads.emplace_back();
        // Ids are kept as doubles in the record, so the same limit applies here, on both sides of
        // zero.
        copy.id = static_cast<int64_t>(std::clamp(pad.m_id, -9.0e15, 9.0e15));
        // Stops at the shorter of the two lists: recorded axes beyond the engine's are dropped,
        // and engine axes without a recorded value stay as a new pad has them. A recorded 1.7
        // becomes 1.0.
        for (size_t axis = 0; axis < copy.axes.size() && axis < pad.m_axes.size(); ++axis) {
            copy.axes[axis] = std::clamp(pad.m_axes[axis], -1.0f, 1.0f);
        }
        copy.buttons.assign(pad.m_buttons.begin(), pad.m_buttons.end());
    }
    // Relies on ValidDevice having run during decoding; the number is not checked again.
    held.lastDevice = static_cast<engine::InputDevice>(m_lastDevice);
    held.touchSeen = m_touchSeen;
    held.cursorVisible = m_cursorVisible;
    held.cursorLocked = m_cursorLocked;
    return held;
}

void ReplayStart::SetHeld(const engine::HeldInput& held) {
    m_keys.assign(held.keys.begin(), held.keys.end());
    m_mouseX = held.mousePosition.x;
    m_mouseY = held.mousePosition.y;
    m_mouseButtons.assign(held.mouseButtons.begin(), held.mouseButtons.end());
    // Pads are appended one by one below, so those of an earlier call have to go first; the other
    // lists are replaced by assign.
    m_pads.clear();
    for (const engine::HeldInput::Pad& pad : held.pads) {
        Pad& copy = m_pads.emplace_back();
        copy.m_id = static_cast<double>(pad.id);
        copy.m_axes.assign(pad.axes.begin(), pad.axes.end());
        copy.m_buttons.assign(pad.buttons.begin(), pad.buttons.end());
    }
    m_lastDevice = static_cast<int32_t>(held.lastDevice);
    m_touchSeen = held.touchSeen;
    m_cursorVisible = held.cursorVisible;
    m_cursorLocked = held.cursorLocked;
}

engine::Json ReplayStart::ToJson() const {
    engine::Json json;
    engine::FieldCodec<ReplayStart>::Encode(*this, json);
    return json;
}

// Look at the outcome before using start: it is filled in place, and only a success says the
// record was valid.
engine::Outcome ReplayStart::FromJson(const engine::Json& json, const std::string& file, ReplayStart& start) {
    return engine::DecodeStoredRecord(json, file, start);
}

} // namespace game
