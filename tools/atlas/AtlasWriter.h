#pragma once

#include "atlas/AtlasPacker.h"

#include <filesystem>
#include <string>

namespace tools {

// The frame table the game reads:
// {"image": "<atlas>.png", "pixelsPerUnit": 16, "frames": {"<name>": {"x", "y", "w", "h", "pivot": [px,
// py]}}}
std::string AtlasFrameTable(const std::string& atlasName, int pixelsPerUnit, const PackedAtlas& packed);

// Writes <directory>/<atlas>.png and <directory>/<atlas>.json.
void WriteAtlas(const std::string& atlasName, int pixelsPerUnit, const PackedAtlas& packed,
                const std::filesystem::path& directory);

} // namespace tools
