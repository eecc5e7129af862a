#pragma once

#include "atlas/Image.h"
#include "atlas/Palette.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One sprite as written in a sprite file: a single picture, or an animation whose frames end up in
// the atlas as <name>_0, <name>_1, ...
struct Sprite {
    std::string name;
    bool animated = false;
    std::vector<Image> frames;
    // Fraction of the frame, origin bottom-left.
    std::array<double, 2> pivot{0.5, 0.5};
    // When set, the frames are a left-right mirror of that sprite and are filled in once the whole
    // atlas is read.
    std::optional<std::string> mirrorOf;
    // "file: sprites[3]", for messages about this sprite.
    std::string origin;
};

// Parses a sprite file:
// {"palette": {"k": "#1a1c2c"}, "sprites": [{"name": "Coin", "rows": [...]}, ...]}.
// inherited is the atlas palette the file's own "palette" extends. Pictures named by "image" are read
// relative to directory.
std::vector<Sprite> ParseSpriteFile(std::string_view text, const std::string& file, const Palette& inherited,
                                    const std::filesystem::path& directory);

} // namespace tools
