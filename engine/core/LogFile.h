#pragma once

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// While it lives, the log goes to stderr and to a file as well. A write to the file that fails is said
// once on stderr and the file gets no more lines; Close reports the failure.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (truncates) the file and sends the log to it; the reason when it cannot (see
    // OutputFile::Open), and the log stays as it was then.
    [[nodiscard]] std::optional<std::string> Open(const std::filesystem::path& path);
    // Gives the log back to stderr alone and closes the file; the reason when a write failed.
    [[nodiscard]] std::optional<std::string> Close();

private:
    OutputFile m_file;
    Log::Sink m_previous;
};

} // namespace engine
