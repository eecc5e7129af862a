#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DecodeContext;

// Every file the game reads as data stays inside the asset folder it was found in: a link that leads
// elsewhere is refused rather than followed, so that data can never make the game read a file of the
// player's (or a device) in place of its own.

// Throws a DataError naming path when it leads outside folder once links are followed.
void RequireInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

// The files named *<extension> in folder/subfolder (and below it when recursive), sorted; none when
// there is no such subfolder. An entry of that name that is not a regular file (a folder, a FIFO, a
// device such as a link to /dev/zero, a link to nothing) or that leads outside folder is a DataError
// naming it: data is never skipped quietly, nor read from elsewhere.
std::vector<std::filesystem::path> ListAssetFiles(const std::filesystem::path& folder,
                                                  std::string_view subfolder, std::string_view extension,
                                                  bool recursive = false);

// The file a data file names with a path written relative to its own place (an atlas naming its
// image): written must be relative and lead to a place inside folder, the asset folder the naming
// file belongs to; otherwise the context fails at its place.
std::filesystem::path ResolveWrittenPath(const std::filesystem::path& folder,
                                         const std::filesystem::path& file, const std::string& written,
                                         const DecodeContext& context);

} // namespace engine
