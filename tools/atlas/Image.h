#pragma once

#include <cstdint>
#include <vector>

namespace dreamarena::tools {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
};

// A straight-alpha RGBA picture, row-major from the top-left corner.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Rgba colour) { pixels_[index(x, y)] = colour; }
    // Paints colour over the pixel with source-over blending; points outside the picture are ignored,
    // so shapes may hang over the edge.
    void blendPixel(int x, int y, Rgba colour);

    Image flippedHorizontally() const;
    Image cropped(int x, int y, int width, int height) const;

    const std::vector<Rgba>& pixels() const { return pixels_; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

} // namespace dreamarena::tools
