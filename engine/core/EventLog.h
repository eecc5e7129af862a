#pragma once

#include "engine/data/Json.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Game events worth watching from outside (tests, tools): one JSON object per line,
// {"t": <seconds of game time>, "event": <name>, ...fields}. Writes to a file, or keeps the lines in
// memory when opened without one.
class EventLog {
public:
    EventLog() = default;
    // Opens (truncates) the file; returns false with the reason in error when it cannot.
    bool Open(const std::filesystem::path& file, std::string& error);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Write(double gameTime, std::string_view event, const Json& fields = Json::object());

    // The lines written so far, when kept in memory.
    const std::vector<Json>& Lines() const { return m_lines; }
    // Whether an event of this name has been written.
    bool Written(std::string_view event) const { return m_written.contains(event); }

private:
    std::FILE* m_file = nullptr;
    std::vector<Json> m_lines;
    std::set<std::string, std::less<>> m_written;
};

} // namespace engine
