/*
 * Reads and writes small files whole through POSIX descriptors, and tidies up what failed reads
 * and writes leave behind. ReadFileText does the reading and ReadTextFile reduces its result to
 * text or nothing. WriteFileAtomically builds the new contents in a hidden temporary file beside
 * the target and renames it into place. RemoveStaleTemporaryFiles finds leftovers by the same
 * TemporaryPrefix, so the naming on both sides must change together. A successful write or
 * set-aside ends with StoredFilesChanged, once the rename is done.
 */
#include "engine/core/TextFile.h"

#include "engine/core/FileKind.h"
#include "engine/core/StoredFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// The result starts as Missing and becomes Read only after end of file is reached. A failure
// midway can leave a partial text behind, so the status must be checked before the text is used.
FileText ReadFileText(const std::filesystem::path& path, size_t maxSize) {
    FileText result;
    auto notReadable = [&result](std::string reason) {
        result.status = FileText::Status::NotReadable;
        result.reason = std::move(reason);
        return std::move(result);
    };
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is itself a file, so the target cannot exist either:
        // both count as Missing, not as an error.
        if (errno == ENOENT || errno == ENOTDIR) {
            return result;
        }
        return notReadable(std::strerror(errno));
    }
    // Closes the descriptor on every return below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        return notReadable(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return notReadable(std::string(NotARegularFile(info.st_mode)));
    }
    const std::string tooLarge = fmt::format("larger than {} bytes", maxSize);
    // Checked before the reserve below, so an oversized file costs no memory.
    if (static_cast<uint64_t>(info.st_size) > maxSize) {
        return notReadable(tooLarge);
    }
    result.text.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return notReadable(std::strerror(errno));
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read.
        if (result.text.size() + static_cast<size_t>(got) > maxSize) {
            return notReadable(tooLarge);
        }
        result.text.append(buffer, static_cast<size_t>(got));
    }
    result.status = FileText::Status::Read;
    return result;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    FileText file = ReadFileText(path);
    if (file.status != FileText::Status::Read) {
        return std::nullopt;
    }
    return std::move(file.text);
}

namespace {
// Reads errno, so it must run before any other call that could change it.
std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// How the names of a file's temporary copies begin: ".<name>.".
std::string TemporaryPrefix(const std::filesystem::path& path) {
    // GCC 12 at -O2 wrongly sees an overlapping copy in this concatenation (-Wrestrict, GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return "." + path.filename().string() + ".";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

// One write may take only part of the text: if 60 of 100 bytes go out, the remaining 40 are tried
// next. An interrupted call is simply repeated.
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

Outcome WriteFileAtomically(const std::filesystem::path& path, std::string_view text) {
    std::error_code error;
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Unexpected("cannot create folder " + folder.string() + ": " + error.message());
    }

    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. For "save.json" the pattern is ".save.json.XXXXXX", which mkstemp fills in place.
    std::string temporary = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return Unexpected(ErrnoText("cannot create a temporary file in " + folder.string()));
    }
    // mkstemp makes the file private (0600); the target gets the usual permissions.
    ::fchmod(fd, 0644);
    // The contents must reach the disk before the rename; otherwise a crash could leave the new
    // name on an incomplete file.
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // The message is built before close and unlink, which may overwrite errno.
    const std::string writeError = ok ? "" : ErrnoText("cannot write " + temporary);
    ::close(fd);
    if (!ok) {
        ::unlink(temporary.c_str());
        return Unexpected(writeError);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string renameError = ErrnoText("cannot replace " + path.string());
        ::unlink(temporary.c_str());
        return Unexpected(renameError);
    }
    // Flushing the folder makes the rename itself durable. A failure here is not reported, since
    // the target has already been replaced.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    StoredFilesChanged();
    return {};
}

namespace {
// The suffix mkstemp puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view suffix) {
    // The cast matters: isalnum is undefined for negative char values.
    return suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

// A temporary file younger than this may belong to a write in progress (another copy of the game).
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);
} // namespace

// Works by best effort: a folder that cannot be opened gives 0, and an entry that cannot be
// examined or removed is skipped without being counted.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        // For "save.json", ".save.json.a1B2c3" matches. ".save.json.bak.a1B2c3" does not, because
        // its remainder has ten characters: it belongs to "save.json.bak".
        if (!name.starts_with(prefix) || !IsTemporarySuffix(std::string_view(name).substr(prefix.size()))) {
            continue;
        }
        std::error_code entryError;
        // is_regular_file follows links, so links are ruled out separately.
        if (!entry.is_regular_file(entryError) || entry.is_symlink(entryError)) {
            continue;
        }
        const auto written = std::filesystem::last_write_time(entry.path(), entryError);
        // A time stamp in the future gives a negative age, which also counts as too young, so the
        // file stays.
        if (entryError || now - written < kStaleTemporaryAge) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    return removed;
}

std::optional<std::filesystem::path> SetAsideCorruptFile(const std::filesystem::path& path) {
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", now);
    std::filesystem::path target = fmt::format("{}.corrupt-{}", path.string(), stamp);
    // Two failures within one second must not overwrite the first kept file.
    for (int n = 2; std::filesystem::exists(target); ++n) {
        // The second file set aside within a second ends in "-2", the next in "-3".
        target = fmt::format("{}.corrupt-{}-{}", path.string(), stamp, n);
    }
    std::error_code error;
    // The target only extends the original name, so the move stays within one folder.
    std::filesystem::rename(path, target, error);
    if (error) {
        return std::nullopt;
    }
    StoredFilesChanged();
    return target;
}

} // namespace engine
