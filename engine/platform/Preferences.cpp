/*
 * Keeps typed settings in a sorted map that is filled once at construction and written back as a
 * whole by Flush. Loading goes through FromJsonText, which accepts either every entry or none, so
 * a half-read store never reaches m_values. Setters and DeleteKey change memory only, and the
 * getters check which type a key holds before handing it out.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
GuardedFile::Wording PreferencesWording() {
    return {"Preferences file",
            "starting from the defaults and leaving the file as it is: settings will not be saved",
            "starting from the defaults"};
}

// The limit is tested on the double because converting a value beyond the float range is
// undefined: 3e38 passes, 1e39 does not.
bool IsStorableFloat(const Json& value) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    return std::isfinite(number) && std::abs(number) <= std::numeric_limits<float>::max();
}
} // namespace

// The empty path marks the store as in-memory, and Flush then succeeds without writing.
Preferences::Preferences() : m_file({}, PreferencesWording()) {}

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file), PreferencesWording()) {
    m_file.Read([this](std::string_view text) -> Outcome {
        auto loaded = FromJsonText(text);
        if (!loaded) {
            return Unexpected(loaded.error());
        }
        // Reached only once the whole text has been accepted, so a returned error leaves m_values
        // empty.
        m_values = std::move(loaded->m_values);
        return {};
    });
}

Result<Preferences> Preferences::FromJsonText(std::string_view text) {
    const Result<Json> parsed = ParseJsonText(text);
    if (!parsed) {
        return Unexpected(parsed.error());
    }
    const Json& json = *parsed;
    if (!json.is_object()) {
        return Unexpected("expected an object of keys, found " + JsonTypeName(json));
    }
    Preferences store;
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            store.m_values[key] = static_cast<int32_t>(value.get<int64_t>());
        } else if (value.is_number_float() && IsStorableFloat(value)) {
            store.m_values[key] = static_cast<float>(value.get<double>());
        } else if (value.is_string()) {
            store.m_values[key] = value.get<std::string>();
        } else {
            // One unusable entry refuses the whole text. Booleans, null, arrays and nested objects
            // end here, and so do 1e39, too large for a float, and 2147483648, which is one past
            // the int32_t range and is not turned into a float.
            return Unexpected("\"" + key + "\" is not an integer, a number or a string");
        }
    }
    return store;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<float>(&it->second)) {
        // A file may hold a whole number as 1.0 (a hand edit, another tool); a fraction is no integer.
        return WholeNumber<int32_t>(static_cast<double>(*number)).value_or(defaultValue);
    }
    // A string yields a null pointer here and so falls back to the default.
    const auto* number = std::get_if<int32_t>(&it->second);
    return number != nullptr ? *number : defaultValue;
}

// Integers are not converted: after SetInt with 2 this returns defaultValue, while GetNumber
// returns 2.0.
float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<float>(it->second)) {
        return defaultValue;
    }
    return std::get<float>(it->second);
}

std::optional<std::string> Preferences::GetString(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::nullopt;
    }
    return std::get<std::string>(it->second);
}

// A double holds each int32_t and each float exactly, so the widening loses nothing.
std::optional<double> Preferences::GetNumber(std::string_view key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        return std::nullopt;
    }
    if (const auto* number = std::get_if<int32_t>(&it->second)) {
        return *number;
    }
    if (const auto* number = std::get_if<float>(&it->second)) {
        return *number;
    }
    return std::nullopt;
}

bool Preferences::HasKey(std::string_view key) const {
    return m_values.contains(key);
}

std::vector<std::string> Preferences::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    // Matching keys lie next to each other in the sorted map, so the walk starts at the first
    // possible one and stops at the first that differs. With the keys "a", "ab.x", "ab.y" and "b",
    // the prefix "ab." collects the middle two; an empty prefix collects every key.
    for (auto it = m_values.lower_bound(prefix); it != m_values.end() && it->first.starts_with(prefix);
         ++it) {
        keys.push_back(it->first);
    }
    return keys;
}

// Replaces whatever the key held, also a value of another type.
void Preferences::SetInt(std::string_view key, int32_t value) {
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; storing one would make the file unreadable.
        Log::Error("Preference \"{}\" not set: {} is not a finite number", key, value);
        return;
    }
    m_values.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
}

void Preferences::DeleteKey(std::string_view key) {
    // Looking the key up first lets the map compare the string_view directly, without building a
    // std::string.
    if (const auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
    }
}

bool Preferences::Flush() {
    if (m_file.Path().empty()) {
        return true; // an in-memory store (tests)
    }
    // Written in key order; an unordered JSON object (a map) takes each key in logarithmic time,
    // where the ordered one would search all keys before it.
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (std::holds_alternative<int32_t>(value)) {
            json[key] = std::get<int32_t>(value);
        } else if (std::holds_alternative<float>(value)) {
            // The number is stored as a double so that 1.0f is dumped as 1.0 and loads as a float
            // again; dumped as 1 it would load as an integer, which GetFloat does not accept.
            Json number;
            FieldCodec<float>::Encode(std::get<float>(value), number);
            json[key] = number.get<double>();
        } else {
            json[key] = std::get<std::string>(value);
        }
    }
    // With the replace handler, invalid UTF-8 in a string becomes replacement characters; the
    // library's default handler would throw out of dump instead.
    if (const Outcome written =
            m_file.Write(json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
        !written) {
        Log::Error("Preferences not saved to {}: {}", m_file.Path().string(), written.error());
        return false;
    }
    return true;
}

} // namespace engine
