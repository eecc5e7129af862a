#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace testing_support {

// Things that can sit where the game expects one of its files and must not be read: reading a link
// to /dev/zero would fill the memory, opening a FIFO would wait for a writer for ever, a folder or a
// file without read permission cannot be read at all, and a file far larger than any of the game's is
// refused before it is read.
struct NotAFile {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    const char* reason; // a part of the reason the game gives

    // Permissions do not stop root, so that case cannot be made there.
    bool CanMake() const;
};

std::span<const NotAFile> NotAFileKinds();

inline std::string NotAFileName(const NotAFile& kind) {
    return kind.name;
}
// How test output shows a case.
inline void PrintTo(const NotAFile& kind, std::ostream* out) {
    *out << kind.name;
}

} // namespace testing_support
