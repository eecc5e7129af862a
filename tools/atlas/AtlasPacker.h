#pragma once

#include "atlas/AtlasSource.h"
#include "atlas/Image.h"

#include <array>
#include <string>
#include <vector>

namespace tools {

struct PackedFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::array<double, 2> pivot{0.5, 0.5};
};

struct PackedAtlas {
    Image image;
    // In the order the frames were given.
    std::vector<PackedFrame> frames;
};

// Places every frame on one picture, tallest first on shelves. Each frame is surrounded by a
// one-pixel copy of its own edge pixels, so sampling just outside a frame never picks up a neighbour.
// The width is the smallest power of two that keeps the picture roughly square.
PackedAtlas PackAtlas(const std::vector<AtlasFrame>& frames);

} // namespace tools
