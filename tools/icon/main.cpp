// dreamarena_icon: cuts one sprite out of a built atlas and writes it as square application icons of
// the given sizes, scaled with nearest-neighbour sampling so the pixel art stays crisp.
//
//   dreamarena_icon --atlas <dir>/<atlas>.json --sprite <name> --output <dir> <size>...
//
// Each size N becomes <output>/<N>x<N>.png.

#include "atlas/Png.h"
#include "common/SourceError.h"
#include "common/SourceFields.h"
#include "engine/render/AtlasTable.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using tools::Image;

// The sprite centred on a transparent square of size x size, each sprite pixel covering the same
// share of the square.
Image SquareIcon(const Image& sprite, int size) {
    const int side = std::max(sprite.Width(), sprite.Height());
    Image icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int sourceX = x * side / size - (side - sprite.Width()) / 2;
            const int sourceY = y * side / size - (side - sprite.Height()) / 2;
            if (sprite.Contains(sourceX, sourceY)) {
                icon.SetPixel(x, y, sprite.Pixel(sourceX, sourceY));
            }
        }
    }
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tools;

    CLI::App app{"Writes application icons from a sprite of a built atlas."};
    std::filesystem::path atlasTable;
    std::string spriteName;
    std::filesystem::path output;
    std::vector<int> sizes;
    app.add_option("--atlas", atlasTable, "The atlas's frame table (<atlas>.json)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--sprite", spriteName, "The sprite to use")->required();
    app.add_option("-o,--output", output, "Folder for <N>x<N>.png")->required();
    app.add_option("sizes", sizes, "Icon sizes in pixels")->required()->check(CLI::Range(1, 1024));
    CLI11_PARSE(app, argc, argv);

    try {
        // The frame table as the game reads it.
        const auto table = LoadSource<engine::FieldCodec<engine::AtlasTable>>(atlasTable);
        const auto frame = table.frames.find(spriteName);
        if (frame == table.frames.end()) {
            throw SourceError(fmt::format("{}: no sprite named \"{}\"", atlasTable.string(), spriteName));
        }
        const engine::AtlasFrame& place = frame->second;
        const Image atlas = LoadPng(atlasTable.parent_path() / table.image);
        const Image sprite = atlas.Cropped(place.x, place.y, place.w, place.h);
        std::filesystem::create_directories(output);
        for (int size : sizes) {
            SavePng(SquareIcon(sprite, size), output / fmt::format("{}x{}.png", size, size));
        }
        fmt::print("icon {}: {} sizes\n", spriteName, sizes.size());
    } catch (const SourceError& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
    return 0;
}
