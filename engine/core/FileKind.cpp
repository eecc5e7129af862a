/*
 * Puts a non-regular file's kind into words, with the stat overload mapped onto the file_type one
 * so both give the same text.
 */
#include "engine/core/FileKind.h"

#include <sys/stat.h>

namespace engine {

std::string_view NotARegularFile(std::filesystem::file_type type) {
    using Type = std::filesystem::file_type;
    switch (type) {
    case Type::directory:
        return "a folder, not a file";
    case Type::fifo:
        return "a FIFO (named pipe), not a regular file";
    case Type::socket:
        return "a socket, not a regular file";
    case Type::character:
    case Type::block:
        return "a device, not a regular file";
    // A regular file would land here too, so callers must rule that out first.
    default:
        return "not a regular file";
    }
}

std::string_view NotARegularFile(mode_t mode) {
    using Type = std::filesystem::file_type;
    // Both device kinds share one wording, so block devices can pass as character.
    return NotARegularFile(S_ISDIR(mode)                    ? Type::directory
                           : S_ISFIFO(mode)                 ? Type::fifo
                           : S_ISSOCK(mode)                 ? Type::socket
                           : S_ISCHR(mode) || S_ISBLK(mode) ? Type::character
                                                            : Type::unknown);
}

} // namespace engine
