#pragma once

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

#include <filesystem>

namespace engine {

// While it lives, the log goes to stderr and to a file as well. A write to the file that fails is said
// once on stderr and the file gets no more lines; Close reports the failure.
class LogFile {
public:
    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens (truncates) the file and sends the log to it; an error saying why when it cannot (see
    // OutputFile::Open), and the log stays as it was then.
    Outcome Open(const std::filesystem::path& path);
    // Gives the log back to stderr alone and closes the file; an error saying why when a write failed.
    Outcome Close();

private:
    OutputFile m_file;
    Log::Sink m_previous;
};

} // namespace engine
