/*
 * Reads whole files, replaces them by way of a temporary file and a rename, and moves damaged ones
 * aside under a stamped name. Mind the opposite meanings of an empty result: from ReadTextFile and
 * SetAsideCorruptFile it means failure, from WriteFileAtomically it means success.
 */
#include "engine/platform/TextFile.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty string, not nothing: inserting no characters sets the fail bit
    // on text, which is not tested, and leaves in without its bad bit.
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

namespace {
// Reads errno when called, so it has to run before another system call can change it.
std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// write may take fewer bytes than it was given, so the part taken is cut off and the rest is tried
// again: 4 of 10 written leaves 6. An interrupted call that wrote nothing is simply repeated.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}
} // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::create_directories(folder, error);
    if (error) {
        return "cannot create folder " + folder.string() + ": " + error.message();
    }

    // GCC 12 at -O2 wrongly sees an overlapping copy in this concatenation (-Wrestrict, GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp fills in the X characters in place, so from then on this string holds the real name.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return ErrnoText("cannot create a temporary file in " + folder.string());
    }
    // mkstemp makes the file private (0600); the target gets the usual permissions.
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // The message is built before close, which may overwrite errno.
    const std::string writeError = ok ? "" : ErrnoText("cannot write " + temporary);
    ::close(fd);
    if (!ok) {
        ::unlink(temporary.c_str());
        return writeError;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string renameError = ErrnoText("cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return renameError;
    }
    // Flushing the folder makes the rename itself last through a crash. Failing to do so is not
    // returned as an error, as the new contents are already in place.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> SetAsideCorruptFile(const std::filesystem::path& path) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", now);
    std::filesystem::path target = fmt::format("{}.corrupt-{}", path.string(), stamp);
    // Two failures within one second must not overwrite the first kept file.
    for (int n = 2; std::filesystem::exists(target); ++n) {
        // The second file kept within one second ends in -2, the third in -3.
        target = fmt::format("{}.corrupt-{}-{}", path.string(), stamp, n);
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        return std::nullopt;
    }
    return target;
}

} // namespace engine
