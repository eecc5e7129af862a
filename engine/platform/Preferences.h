#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored preferences: integers and floats by key, kept in memory and written to one small JSON file
// by Flush (atomically, so a crash never leaves half a file). A file that is not a readable
// preferences object is moved aside (kept as "<name>.corrupt-<time>") with an error in the log, and
// the store starts empty, so every key reads its default.
class Preferences {
public:
    Preferences() = default;
    explicit Preferences(std::filesystem::path file);

    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);

    // Writes the store to its file; returns false (and logs why) when it could not.
    bool Flush();

    const std::filesystem::path& File() const { return m_file; }

private:
    void Load();

    std::filesystem::path m_file;
    std::map<std::string, std::variant<int32_t, float>, std::less<>> m_values;
};

} // namespace engine
