#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A whole file as read by ReadFileText.
struct FileText {
    enum class Status { Read, Missing, NotReadable };

    Status status = Status::Missing;
    std::string text;   // the contents, when Read
    std::string reason; // why the file could not be read, when NotReadable
};

// Far above any file the game writes or ships (a save is a few hundred bytes), low enough that a
// mistaken path cannot fill the memory.
inline constexpr size_t kMaxTextFileSize = 16 * 1024 * 1024;

// Reads a regular file whole, without ever blocking: a device (a link to /dev/zero), a FIFO, a folder
// or a file larger than maxSize is NotReadable with the reason, as is a file that cannot be opened.
FileText ReadFileText(const std::filesystem::path& path, size_t maxSize = kMaxTextFileSize);

// The whole file as text, or nothing when it is missing or not readable (see ReadFileText).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Replaces the file's contents so that a crash at any moment leaves either the old or the new file:
// the text goes into a temporary file beside it, which is flushed to disk and renamed over the target,
// then the folder is flushed too. Creates missing folders. An error saying what failed when the file
// was not replaced.
Outcome WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Removes the temporary files that WriteFileAtomically left beside this target when a write was
// interrupted (".<name>.XXXXXX", matched exactly), once they are old enough that no write in progress
// can own them. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// Moves a file that could not be read out of the way under a name that keeps it:
// "<name>.corrupt-<UTC timestamp>". Returns the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetAsideCorruptFile(const std::filesystem::path& path);

} // namespace engine
