#pragma once

#include <filesystem>
#include <string>

namespace dreamarena::tools {

// The whole file as text; a SourceError naming the file when it cannot be read.
std::string readTextFile(const std::filesystem::path& path);

} // namespace dreamarena::tools
