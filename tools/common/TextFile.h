#pragma once

#include <filesystem>
#include <string>

namespace tools {

// The whole file as text; a SourceError naming the file when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

} // namespace tools
