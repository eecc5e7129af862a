#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The whole file as text, or nothing when it does not exist or cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// Replaces the file's contents so that a crash at any moment leaves either the old or the new file:
// the text goes into a temporary file beside it, which is flushed to disk and renamed over the target,
// then the folder is flushed too. Creates missing folders. Returns an error message, or nothing on
// success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

// Moves a file that could not be read out of the way under a name that keeps it:
// "<name>.corrupt-<UTC timestamp>". Returns the new path, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetAsideCorruptFile(const std::filesystem::path& path);

} // namespace engine
