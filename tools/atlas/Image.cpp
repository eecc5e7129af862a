/*
 * Holds the pixel operations that shapes and sprites are built from: blending one colour over
 * another, mirroring and cropping. Mirroring and cropping leave the source alone and return a new
 * picture, which starts out fully transparent.
 */
#include "atlas/Image.h"

#include <cmath>

namespace tools {

Image::Image(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height) {}

void Image::BlendPixel(int x, int y, Rgba colour) {
    if (!Contains(x, y) || colour.a == 0) {
        return;
    }
    Rgba& target = m_pixels[Index(x, y)];
    // An opaque colour hides what is below and an empty pixel adds nothing, so both cases copy the
    // colour exactly. Past this point both alphas are above zero, which keeps outAlpha from being
    // a zero divisor.
    if (colour.a == 255 || target.a == 0) {
        target = colour;
        return;
    }
    double sourceAlpha = colour.a / 255.0;
    double targetAlpha = target.a / 255.0;
    double outAlpha = sourceAlpha + targetAlpha * (1.0 - sourceAlpha);
    auto mix = [&](std::uint8_t source, std::uint8_t destination) {
        // White with alpha 128 over opaque black gives 255 * 0.502 / 1.0, rounded to 128, with
        // alpha 255.
        double value = (source * sourceAlpha + destination * targetAlpha * (1.0 - sourceAlpha)) / outAlpha;
        return static_cast<std::uint8_t>(std::lround(value));
    };
    target = Rgba{mix(colour.r, target.r), mix(colour.g, target.g), mix(colour.b, target.b),
                  static_cast<std::uint8_t>(std::lround(outAlpha * 255.0))};
}

Image Image::FlippedHorizontally() const {
    Image result(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            result.SetPixel(m_width - 1 - x, y, Pixel(x, y));
        }
    }
    return result;
}

Image Image::Cropped(int x, int y, int width, int height) const {
    Image result(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The area may reach past the picture or start at negative coordinates; those pixels
            // stay transparent.
            if (Contains(x + column, y + row)) {
                result.SetPixel(column, row, Pixel(x + column, y + row));
            }
        }
    }
    return result;
}

} // namespace tools
