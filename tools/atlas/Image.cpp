/*
 * Implements the picture operations that create new pictures or mix colours. Fresh pictures start
 * fully transparent, which blendPixel and cropped both build on.
 */
#include "atlas/Image.h"

#include <cmath>

namespace dreamarena::tools {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

void Image::blendPixel(int x, int y, Rgba colour) {
    // A source with zero alpha is dropped here, so outAlpha below is always above zero and can be
    // divided by.
    if (!contains(x, y) || colour.a == 0) {
        return;
    }
    Rgba& target = pixels_[index(x, y)];
    if (colour.a == 255 || target.a == 0) {
        target = colour;
        return;
    }
    // Colours are weighted by their alpha and divided by the combined alpha, as the picture stores
    // straight alpha. Red with alpha 128 over opaque blue gives (128, 0, 127, 255).
    double sourceAlpha = colour.a / 255.0;
    double targetAlpha = target.a / 255.0;
    double outAlpha = sourceAlpha + targetAlpha * (1.0 - sourceAlpha);
    auto mix = [&](std::uint8_t source, std::uint8_t destination) {
        double value = (source * sourceAlpha + destination * targetAlpha * (1.0 - sourceAlpha)) / outAlpha;
        return static_cast<std::uint8_t>(std::lround(value));
    };
    target = Rgba{mix(colour.r, target.r), mix(colour.g, target.g), mix(colour.b, target.b),
                  static_cast<std::uint8_t>(std::lround(outAlpha * 255.0))};
}

Image Image::flippedHorizontally() const {
    Image result(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            result.setPixel(width_ - 1 - x, y, pixel(x, y));
        }
    }
    return result;
}

Image Image::cropped(int x, int y, int width, int height) const {
    Image result(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // The area may hang over any edge, even with negative x or y; whatever lies outside
            // stays transparent.
            if (contains(x + column, y + row)) {
                result.setPixel(column, row, pixel(x + column, y + row));
            }
        }
    }
    return result;
}

} // namespace dreamarena::tools
