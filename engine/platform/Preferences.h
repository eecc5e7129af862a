#pragma once

#include "engine/core/GuardedFile.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Stored preferences: integers, floats and short strings by key, kept in memory and written to one small JSON
// file by Flush (a GuardedFile: written atomically, so a crash never leaves half a file). A file that is not
// a readable preferences object is moved aside (kept as "<name>.corrupt-<time>") with an error in the log,
// and the store starts empty, so every key reads its default. A file that cannot be read at all (no
// permission, not a regular file) is left alone: the store starts empty and never writes over it.
class Preferences {
public:
    Preferences();
    explicit Preferences(std::filesystem::path file);

    // An in-memory store read from the text of a preferences file; an error saying why when the text
    // is not a preferences object.
    static Result<Preferences> FromJsonText(std::string_view text);

    // The integer under key, also one stored as a whole-valued float (1.0); the default when the key
    // is absent or holds a fraction or a string.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    // The number stored under key, integer or float; nothing when the key is absent or holds a string.
    std::optional<double> GetNumber(std::string_view key) const;
    // The string stored under key; nothing when the key is absent or holds a number.
    std::optional<std::string> GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // The keys that begin with prefix, in key order.
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);

    // Writes the store to its file; returns false (and logs why) when it could not or must not.
    bool Flush();

    const std::filesystem::path& File() const { return m_file.Path(); }

private:
    GuardedFile m_file;
    std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>> m_values;
};

} // namespace engine
