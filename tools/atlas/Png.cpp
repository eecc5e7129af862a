/*
 * Moves pictures between PNG files and Image through SDL surfaces. Loading converts whatever
 * format the file has to four bytes per pixel, and saving fills a surface of that same layout, so
 * both copy pixels byte by byte. Surfaces are held by SurfacePtr, which frees them on the error
 * paths too.
 */
#include "atlas/Png.h"

#include "common/SourceError.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <fmt/format.h>
#include <memory>

namespace tools {

namespace {

// unique_ptr doesn't call its deleter for a null pointer, so a failed SDL call needs no cleanup.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

Image LoadPng(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        throw SourceError(fmt::format("{}: cannot read picture: {}", path.string(), IMG_GetError()));
    }
    // RGBA32 means the bytes lie in the order r, g, b, a in memory on both little and big endian
    // machines, which the indexing below depends on.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw SourceError(
            fmt::format("{}: cannot convert picture to RGBA: {}", path.string(), SDL_GetError()));
    }
    Image image(rgba->w, rgba->h);
    const auto* bytes = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // Rows are stepped by pitch, not by width * 4, because SDL may pad the end of a row.
            const std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(y) * rgba->pitch + x * 4;
            image.SetPixel(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    }
    return image;
}

void SavePng(const Image& image, const std::filesystem::path& path) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.Width(), image.Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw SourceError(fmt::format("{}: cannot create picture: {}", path.string(), SDL_GetError()));
    }
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgba colour = image.Pixel(x, y);
            std::uint8_t* p = bytes + static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4;
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
    // IMG_SavePNG returns zero on success.
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        throw SourceError(fmt::format("{}: cannot write picture: {}", path.string(), IMG_GetError()));
    }
}

} // namespace tools
