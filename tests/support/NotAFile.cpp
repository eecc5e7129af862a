/*
 * Keeps a fixed table of things that can't be read as a file, each pairing a function that creates
 * it at a given path with part of the expected error.
 */
#include "tests/support/NotAFile.h"

#include "engine/core/TextFile.h"

#include <fstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {
const NotAFile kKinds[] = {
    {"LinkToDevZero", [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); },
     "not a regular file"},
    {"Fifo",
     [](const auto& path) {
         if (::mkfifo(path.c_str(), 0644) != 0) {
             throw std::runtime_error("cannot make a FIFO");
         }
     },
     "not a regular file"},
    {"Folder", [](const auto& path) { std::filesystem::create_directories(path / "inside"); }, "a folder"},
    {"NoPermission",
     [](const auto& path) {
         std::ofstream(path) << "{}";
         // Permissions go last, because the stream must still open the file to write it.
         std::filesystem::permissions(path, std::filesystem::perms::none);
     },
     "Permission denied"},
    {"TooLarge",
     [](const auto& path) {
         // One MiB of spaces past the engine's limit, so the size alone decides.
         std::ofstream(path, std::ios::binary) << std::string(engine::kMaxTextFileSize + 1024 * 1024, ' ');
     },
     "larger than"},
};
} // namespace

bool NotAFile::CanMake() const {
    return std::string_view(name) != "NoPermission" || ::geteuid() != 0;
}

std::span<const NotAFile> NotAFileKinds() {
    return kKinds;
}

} // namespace testing_support
