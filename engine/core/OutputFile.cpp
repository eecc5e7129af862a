/*
 * Decides whether a path can take output, then writes to it through a raw descriptor. Open checks
 * the path, opens it without truncating, and checks the opened descriptor again before emptying
 * it. The first write failure is kept: later writes are refused, and Close returns it until the
 * next Open clears it.
 */
#include "engine/core/OutputFile.h"

#include "engine/core/FileKind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
bool IsDevNull(const struct stat& info) {
    struct stat null {};
    // Comparing device numbers instead of names also recognises the null device under another path
    // or through a link.
    return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && info.st_rdev == null.st_rdev;
}

// Whether a thing with this status can take the output, or an error saying why not.
Outcome CheckKind(const struct stat& info, OutputKind kind) {
    if (S_ISREG(info.st_mode) || (kind == OutputKind::Stream && IsDevNull(info))) {
        return {};
    }
    return Unexpected(std::string(NotARegularFile(info.st_mode)));
}

Outcome CheckFolder(const std::filesystem::path& path) {
    // A bare name such as "run.log" has no parent path, so the current folder is checked.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return Unexpected(errno == ENOENT ? fmt::format("the folder {} does not exist", folder.string())
                                          : fmt::format("the folder {} cannot be used: {}", folder.string(),
                                                        std::strerror(errno)));
    }
    if (!S_ISDIR(info.st_mode)) {
        return Unexpected(fmt::format("{} is not a folder", folder.string()));
    }
    // Creating a file needs both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return Unexpected(
            fmt::format("the folder {} is not writable: {}", folder.string(), std::strerror(errno)));
    }
    return {};
}
} // namespace

bool IsDevNull(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && IsDevNull(info);
}

Outcome CheckOutput(const std::filesystem::path& path, OutputKind kind) {
    if (path.empty()) {
        return Unexpected("the name is empty");
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOENT also covers a missing folder: for "logs/a.txt" without "logs", CheckFolder names
        // the folder, while an existing writable one means the file can be created.
        if (errno == ENOENT) {
            return CheckFolder(path);
        }
        if (errno == ENOTDIR) {
            return Unexpected("a part of the path before the name is not a folder");
        }
        return Unexpected(std::strerror(errno));
    }
    if (Outcome kindFits = CheckKind(info, kind); !kindFits) {
        return kindFits;
    }
    if (S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) != 0) {
        return Unexpected(fmt::format("not writable: {}", std::strerror(errno)));
    }
    return {};
}

OutputFile::~OutputFile() {
    (void)Close(); // whoever needs the reason closes the file first
}

Outcome OutputFile::Open(const std::filesystem::path& path) {
    (void)Close(); // whatever was open before is done with
    m_failure.reset();
    if (Outcome writable = CheckOutput(path, OutputKind::Stream); !writable) {
        return writable;
    }
    // Not truncated yet: only once it is known to be a regular file. O_NONBLOCK: a FIFO put in its place
    // since the check must not make the open wait for a reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // A non-blocking, write-only open of a FIFO that has no reader fails with ENXIO.
        return Unexpected(errno == ENXIO ? std::string(NotARegularFile(S_IFIFO)) : std::strerror(errno));
    }
    struct stat info {};
    Outcome opened;
    // Checks what was actually opened, not what the path named earlier. Truncation comes last, so
    // a rejected target keeps its contents.
    if (::fstat(fd, &info) != 0) {
        opened = Unexpected(std::strerror(errno));
    } else if (Outcome kindFits = CheckKind(info, OutputKind::Stream); !kindFits) {
        opened = std::move(kindFits);
    } else if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        opened = Unexpected(std::strerror(errno));
    }
    // m_fd is not set yet, so Close could not release this descriptor.
    if (!opened) {
        ::close(fd);
        return opened;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_regular = S_ISREG(info.st_mode);
    m_path = path;
    return {};
}

bool OutputFile::Write(std::string_view text) {
    if (m_fd < 0 || m_failure) {
        return false;
    }
    // One call may take only part of the text: if 4 of 10 bytes are accepted, the next round
    // offers the remaining 6.
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, since retrying without progress could loop forever.
        if (written <= 0) {
            m_failure = written < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

Outcome OutputFile::Close() {
    if (m_fd < 0) {
        return WrittenWhole();
    }
    // Only regular files are synced, as the null device does not support it. The sync runs even
    // after a failed write, but the earlier reason is kept.
    if (m_regular && ::fsync(m_fd) != 0 && !m_failure) {
        m_failure = std::strerror(errno);
    }
    if (::close(m_fd) != 0 && !m_failure) {
        m_failure = std::strerror(errno);
    }
    // Cleared even when close fails, so the descriptor is not closed twice; calling Close again
    // just returns the same result.
    m_fd = -1;
    return WrittenWhole();
}

Outcome OutputFile::WrittenWhole() const {
    if (m_failure) {
        return Unexpected(*m_failure);
    }
    return {};
}

} // namespace engine
