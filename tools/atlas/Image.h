#pragma once

#include <cstdint>
#include <vector>

namespace tools {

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

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    Rgba Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    void SetPixel(int x, int y, Rgba colour) { m_pixels[Index(x, y)] = colour; }
    // Paints colour over the pixel with source-over blending; points outside the picture are ignored,
    // so shapes may hang over the edge.
    void BlendPixel(int x, int y, Rgba colour);

    Image FlippedHorizontally() const;
    Image Cropped(int x, int y, int width, int height) const;

    const std::vector<Rgba>& Pixels() const { return m_pixels; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * m_width + x; }

    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

} // namespace tools
