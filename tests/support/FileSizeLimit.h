#pragma once

#include <sys/resource.h>

namespace testing_support {

// Until it ends, no file of this process may grow beyond a few bytes, as on a full disk: a write past
// that fails (with EFBIG) instead of stopping the process.
class FileSizeLimit {
public:
    static constexpr rlim_t kBytes = 16;

    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace testing_support
