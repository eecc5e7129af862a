/*
 * Parses the command line, sets up the optional log file, then starts and runs the host and
 * returns its exit code. The log file is created before the host and so outlives it, which lets
 * messages from the host's teardown still reach the file.
 */
#include "app/GameHost.h"
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {
// Sends the log to stderr and, when asked, to a file as well.
class LogFileTee {
public:
    explicit LogFileTee(const std::filesystem::path& path) : m_file(std::fopen(path.c_str(), "w")) {
        // If the file cannot be opened, the log's sink is left as it was and the destructor has
        // nothing to undo.
        if (m_file == nullptr) {
            engine::Log::Error("Cannot write the log to {}", path.string());
            return;
        }
        auto console = engine::Log::StderrSink();
        engine::Log::SetSink([this, console](engine::LogLevel level, std::string_view text) {
            console(level, text);
            // A string_view need not end in a null character, so its length is passed along.
            std::fprintf(m_file, "%s %.*s\n", level == engine::LogLevel::Error ? "error:" : "info: ",
                         static_cast<int>(text.size()), text.data());
            // Flushed after each message so that the file is complete up to a crash.
            std::fflush(m_file);
        });
    }
    ~LogFileTee() {
        if (m_file != nullptr) {
            // The sink writes to m_file, so it is replaced before the file is closed.
            engine::Log::SetSink(engine::Log::StderrSink());
            std::fclose(m_file);
        }
    }
    LogFileTee(const LogFileTee&) = delete;
    LogFileTee& operator=(const LogFileTee&) = delete;

private:
    std::FILE* m_file;
};
} // namespace

int main(int argc, char** argv) {
    const auto parsed = app::ParseCommandLine(argc, argv, DREAMARENA_VERSION);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    std::unique_ptr<LogFileTee> logFile;
    if (parsed.options->logFile) {
        logFile = std::make_unique<LogFileTee>(*parsed.options->logFile);
    }
    try {
        app::GameHost host(*parsed.options);
        if (!host.Start()) {
            return 1;
        }
        return host.Run();
    } catch (const std::exception& error) {
        engine::Log::Error("Dream Arena stopped: {}", error.what());
        return 1;
    }
}
