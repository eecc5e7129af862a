/*
 * Lowers the soft file size limit and ignores SIGXFSZ, then restores both in reverse order, so
 * oversized writes fail without killing the process.
 */
#include "tests/support/FileSizeLimit.h"

#include <csignal>

namespace testing_support {

FileSizeLimit::FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = m_old;
    tiny.rlim_cur = kBytes;
    setrlimit(RLIMIT_FSIZE, &tiny);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

} // namespace testing_support
