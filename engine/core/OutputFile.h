#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What kind of thing a file the game writes may be.
enum class OutputKind {
    // Written as it goes (a log, events, a recording): a regular file, or /dev/null to throw it away.
    Stream,
    // Written whole through WriteFileAtomically (a picture): a regular file only, since the new file
    // is renamed over whatever has the name.
    Whole,
};

// Whether path is (or links to) /dev/null, where anything can go at once.
bool IsDevNull(const std::filesystem::path& path);

// Whether path can be written as an output of this kind, or an error saying why not: its folder must
// exist and be writable, and an existing path must be a regular file, never a folder, a FIFO (writing
// would wait for a reader), a socket or a device. Links are followed. Nothing is opened or changed.
Outcome CheckOutput(const std::filesystem::path& path, OutputKind kind);

// A file written line by line while the game runs, where every write is checked: the first failure
// (a full disk, an I/O error) is kept and later writes are skipped, so that a caller can say it once
// and end with a failure. Closing flushes the file to disk, since a full disk may only show then.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the file for writing from its start (creating it), refusing what CheckOutput refuses for a
    // stream, without ever blocking on a FIFO. An error saying why when it cannot.
    Outcome Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_fd >= 0; }
    const std::filesystem::path& Path() const { return m_path; }

    // Writes all of text; false when this or an earlier write failed.
    bool Write(std::string_view text);
    // The reason of the first failed write, if any.
    const std::optional<std::string>& Failure() const { return m_failure; }
    // Flushes and closes the file; an error saying why when that or an earlier write failed. Harmless
    // when not open.
    Outcome Close();

private:
    Outcome WrittenWhole() const;

    int m_fd = -1;
    bool m_regular = false;
    std::filesystem::path m_path;
    std::optional<std::string> m_failure;
};

} // namespace engine
