/*
 * Sends log lines to stderr and a file through a sink that captures this object. The sink goes in
 * only after the file opens, and Close puts the previous one back before closing the file.
 */
#include "engine/core/LogFile.h"

#include <fmt/format.h>

namespace engine {

LogFile::~LogFile() {
    (void)Close(); // a failed write was said when it happened
}

Outcome LogFile::Open(const std::filesystem::path& path) {
    (void)Close(); // whatever was open before is done with
    if (Outcome opened = m_file.Open(path); !opened) {
        return opened;
    }
    auto console = Log::StderrSink();
    m_previous = Log::SetSink([this, console](LogLevel level, std::string_view text) {
        console(level, text);
        // Sampled before the write, so only the first failing line triggers the message, which
        // goes straight to console because logging it would re-enter this sink.
        const bool failedBefore = m_file.Failure().has_value();
        if (!m_file.Write(fmt::format("{} {}\n", level == LogLevel::Error ? "error:" : "info: ", text)) &&
            !failedBefore) {
            console(LogLevel::Error, fmt::format("Cannot write the log to {}: {}; the log goes on only here",
                                                 m_file.Path().string(), *m_file.Failure()));
        }
    });
    return {};
}

Outcome LogFile::Close() {
    if (m_file.IsOpen()) {
        Log::SetSink(std::move(m_previous));
        m_previous = nullptr;
    }
    return m_file.Close();
}

} // namespace engine
