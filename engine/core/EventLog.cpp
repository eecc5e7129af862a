/*
 * Turns each game event into a one-line JSON record, appended to the file when one is open and
 * kept in memory otherwise. Event names are remembered either way.
 */
#include "engine/core/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

bool EventLog::Open(const std::filesystem::path& file, std::string& error) {
    m_file = std::fopen(file.c_str(), "w");
    if (m_file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

EventLog::~EventLog() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

void EventLog::Write(double gameTime, std::string_view event, const Json& fields) {
    m_written.emplace(event);
    Json line = Json::object();
    // Millisecond resolution keeps the lines short and stable across runs.
    line["t"] = std::round(gameTime * 1000.0) / 1000.0;
    line["event"] = event;
    for (const auto& [key, value] : fields.items()) {
        // A field named "t" or "event" replaces the value set above.
        line[key] = value;
    }
    if (m_file != nullptr) {
        // Invalid UTF-8 gets replacement characters here; the default handler would throw.
        const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fprintf(m_file, "%s\n", text.c_str());
        // Flushed per line so a reader sees each event at once.
        std::fflush(m_file);
    } else {
        m_lines.push_back(std::move(line));
    }
}

} // namespace engine
