/*
 * Sends log lines to one shared, replaceable sink, and lets LogCapture stand in for it during its
 * lifetime. Nested captures must end in reverse order of their start, since each puts back the
 * sink it found.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
// Built on first use, so logging also works from the constructors of other static objects.
Log::Sink& CurrentSink() {
    static Log::Sink sink = Log::StderrSink();
    return sink;
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // An empty sink drops the message; calling it would throw.
    if (CurrentSink()) {
        CurrentSink()(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

Log::Sink Log::StderrSink() {
    return [](LogLevel level, std::string_view message) {
        fmt::print(stderr, "{} {}\n", level == LogLevel::Error ? "error:" : "info: ", message);
    };
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay at one address while installed.
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(m_previous));
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const Line& line : m_lines) {
        if (line.level == LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

bool LogCapture::ContainsError(std::string_view text) const {
    for (const Line& line : m_lines) {
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace engine
