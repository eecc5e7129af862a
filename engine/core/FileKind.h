#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace engine {

// What a file that is not a regular file is, in words for a message ("a folder, not a file", "a FIFO
// (named pipe), not a regular file", ...). The same words wherever the game refuses to read or write
// such a thing, whether it looked with std::filesystem or with stat.
std::string_view NotARegularFile(std::filesystem::file_type type);
std::string_view NotARegularFile(mode_t mode);

} // namespace engine
