#pragma once

#include "atlas/Image.h"
#include "atlas/Palette.h"
#include "common/JsonNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Draws one step of a sprite's "draw" list onto canvas, e.g.
// {"shape": "circle", "center": [8, 8], "radius": 5, "color": "r"}.
// Positions are in pixels from the top-left; a pixel is covered when its centre lies inside the shape,
// so edges stay crisp. seed feeds the "noise" shape so that each sprite gets its own, fixed speckle.
void DrawShape(const JsonNode& shape, const Palette& palette, std::uint64_t seed, Image& canvas);

// The names accepted in "shape", for documentation and error messages.
std::vector<std::string> ShapeNames();

} // namespace tools
