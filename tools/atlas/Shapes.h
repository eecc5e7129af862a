#pragma once

#include "atlas/Image.h"
#include "atlas/Palette.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace tools {

// One step of a sprite's "draw" list, e.g. {"shape": "circle", "center": [8, 8], "radius": 5, "color": "r"},
// read and checked with the sprite file and drawn once the sprite's palette and canvas are known.
// Positions are in pixels from the top-left; a pixel is covered when its centre lies inside the shape,
// so edges stay crisp. seed feeds the "noise" shape so that each sprite gets its own, fixed speckle.
class Shape {
public:
    using Painter = std::function<void(const Palette& palette, std::uint64_t seed, Image& canvas)>;

    Shape() = default;
    explicit Shape(Painter paint) : m_paint(std::move(paint)) {}

    void Draw(const Palette& palette, std::uint64_t seed, Image& canvas) const {
        m_paint(palette, seed, canvas);
    }

private:
    Painter m_paint;
};

} // namespace tools

namespace engine {
// A shape object: "shape" names its kind, whose record declares the other keys.
template <> struct FieldCodec<tools::Shape> : ValueCodec<tools::Shape> {
    static tools::Shape Decode(const Json& json, DecodeContext& context);
};
} // namespace engine
