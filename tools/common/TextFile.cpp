/*
 * Reads a whole file into a string for the source loaders.
 */
#include "common/TextFile.h"

#include "common/SourceError.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace tools {

std::string ReadTextFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings exactly as stored, on Windows too.
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw SourceError(fmt::format("{}: cannot open file", path.string()));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace tools
