#pragma once

#include "engine/core/OutputFile.h"
#include "engine/data/Json.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Game events worth watching from outside (tests, tools): one JSON object per line,
// {"t": <seconds of game time>, "event": <name>, ...fields}. Writes to a file, or keeps the lines in
// memory when opened without one. A write that fails is said in the log once; later lines are dropped
// and Close reports the failure.
class EventLog {
public:
    EventLog() = default;
    // Opens (truncates) the file; an error saying why when it cannot (see OutputFile::Open).
    Outcome Open(const std::filesystem::path& file);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Write(double gameTime, std::string_view event, const Json& fields = Json::object());
    // Flushes and closes the file; an error saying why when a write failed. A success when kept in
    // memory.
    Outcome Close();

    // The lines written so far, when kept in memory.
    const std::vector<Json>& Lines() const { return m_lines; }
    // Whether an event of this name has been written.
    bool Written(std::string_view event) const { return m_written.contains(event); }

private:
    OutputFile m_file;
    std::vector<Json> m_lines;
    std::set<std::string, std::less<>> m_written;
};

} // namespace engine
