#pragma once

#include "atlas/Image.h"
#include "atlas/SpriteSource.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// One picture that goes into an atlas under its final name (animation frames already numbered).
struct AtlasFrame {
    std::string name;
    Image image;
    std::array<double, 2> pivot{0.5, 0.5};
    std::string origin;
};

struct AtlasSource {
    std::string name;
    int pixelsPerUnit = 16;
    std::vector<AtlasFrame> frames;
};

// Reads an atlas folder: "atlas.json" ({"pixelsPerUnit": 16, "palette": {...} or "../palette.json"}) and
// every other *.json file in it as a sprite file, in file name order. The atlas is named after the folder.
AtlasSource LoadAtlasDirectory(const std::filesystem::path& directory);

// Fills in mirrored sprites and numbers animation frames; names must be unique within the atlas.
AtlasSource AssembleAtlas(std::string name, int pixelsPerUnit, const std::vector<Sprite>& sprites);

// The game looks frames up by name alone, so a frame name may appear in only one atlas; atlas names,
// which become file names, must differ too.
void RequireUniqueNames(const std::vector<AtlasSource>& atlases);

} // namespace tools
