/*
 * Makes a uniquely named folder when constructed, writes test files below it, and deletes the
 * whole tree when destroyed.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so pattern must be writable and holds the
    // real path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "dreamarena-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

void TempDir::Write(const std::filesystem::path& relative, const std::string& text) const {
    const auto path = m_path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace testing_support
