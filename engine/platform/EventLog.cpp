#include "engine/platform/EventLog.h"

#include "engine/core/Log.h"

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

Outcome EventLog::Open(const std::filesystem::path& file) {
    return m_file.Open(file);
}

void EventLog::Write(double gameTime, std::string_view event, const Json& fields) {
    m_written.emplace(event);
    Json line = Json::object();
    // Millisecond resolution keeps the lines short and stable across runs.
    line["t"] = std::round(gameTime * 1000.0) / 1000.0;
    line["event"] = event;
    for (const auto& [key, value] : fields.items()) {
        line[key] = value;
    }
    if (!m_file.IsOpen()) {
        m_lines.push_back(std::move(line));
        return;
    }
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
#ifdef __EMSCRIPTEN__
    // A file in the browser's memory is out of everyone's reach: the page shows the line too.
    EM_ASM(
        {
            if (Module.onGameEvent) {
                Module.onGameEvent(UTF8ToString($0));
            }
        },
        text.c_str());
#endif
    const bool failedBefore = m_file.Failure().has_value();
    if (!m_file.Write(text + "\n") && !failedBefore) {
        Log::Error("Cannot write events to {}: {}; no more events are written", m_file.Path().string(),
                   *m_file.Failure());
    }
}

Outcome EventLog::Close() {
    return m_file.Close();
}

} // namespace engine
