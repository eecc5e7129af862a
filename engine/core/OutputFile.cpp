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
    return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && info.st_rdev == null.st_rdev;
}

// Why a thing with this status cannot take the output, or nothing when it can.
std::optional<std::string> KindProblem(const struct stat& info, OutputKind kind) {
    if (S_ISREG(info.st_mode) || (kind == OutputKind::Stream && IsDevNull(info))) {
        return std::nullopt;
    }
    return std::string(NotARegularFile(info.st_mode));
}

std::optional<std::string> FolderProblem(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return errno == ENOENT
                   ? fmt::format("the folder {} does not exist", folder.string())
                   : fmt::format("the folder {} cannot be used: {}", folder.string(), std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return fmt::format("{} is not a folder", folder.string());
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return fmt::format("the folder {} is not writable: {}", folder.string(), std::strerror(errno));
    }
    return std::nullopt;
}
} // namespace

bool IsDevNull(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && IsDevNull(info);
}

std::optional<std::string> OutputProblem(const std::filesystem::path& path, OutputKind kind) {
    if (path.empty()) {
        return "the name is empty";
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return FolderProblem(path);
        }
        if (errno == ENOTDIR) {
            return "a part of the path before the name is not a folder";
        }
        return std::string(std::strerror(errno));
    }
    if (auto problem = KindProblem(info, kind)) {
        return problem;
    }
    if (S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) != 0) {
        return fmt::format("not writable: {}", std::strerror(errno));
    }
    return std::nullopt;
}

OutputFile::~OutputFile() {
    (void)Close(); // whoever needs the reason closes the file first
}

std::optional<std::string> OutputFile::Open(const std::filesystem::path& path) {
    (void)Close(); // whatever was open before is done with
    m_failure.reset();
    if (auto problem = OutputProblem(path, OutputKind::Stream)) {
        return problem;
    }
    // Not truncated yet: only once it is known to be a regular file. O_NONBLOCK: a FIFO put in its place
    // since the check must not make the open wait for a reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        return errno == ENXIO ? std::string(NotARegularFile(S_IFIFO)) : std::strerror(errno);
    }
    struct stat info {};
    std::optional<std::string> problem;
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (auto kind = KindProblem(info, OutputKind::Stream)) {
        problem = std::move(kind);
    } else if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        problem = std::strerror(errno);
    }
    if (problem) {
        ::close(fd);
        return problem;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_regular = S_ISREG(info.st_mode);
    m_path = path;
    return std::nullopt;
}

bool OutputFile::Write(std::string_view text) {
    if (m_fd < 0 || m_failure) {
        return false;
    }
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            m_failure = written < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::optional<std::string> OutputFile::Close() {
    if (m_fd < 0) {
        return m_failure;
    }
    if (m_regular && ::fsync(m_fd) != 0 && !m_failure) {
        m_failure = std::strerror(errno);
    }
    if (::close(m_fd) != 0 && !m_failure) {
        m_failure = std::strerror(errno);
    }
    m_fd = -1;
    return m_failure;
}

} // namespace engine
