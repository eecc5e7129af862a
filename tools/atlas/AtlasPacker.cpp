/*
 * Arranges frames in one atlas image and reports where each one landed. packAtlas() sorts the
 * frames by height, guesses a width from their total area, lets shelfPack() assign cells row by
 * row, and widens the atlas while it comes out taller than wide. placeExtruded() then copies the
 * pixels with a one-pixel rim. Sorting affects placement alone: cells are stored by original
 * index, so the result lists the frames in input order.
 */
#include "atlas/AtlasPacker.h"

#include "common/SourceError.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>
#include <stdexcept>

namespace dreamarena::tools {

namespace {

constexpr int border = 1;
constexpr int maxAtlasWidth = 8192;

// The top-left corner of a frame's cell, rim included; the frame itself starts one border further
// in.
struct Cell {
    int x = 0;
    int y = 0;
};

// Shelf packing into the given width; returns the cells (indexed like frames) and the height used.
std::pair<std::vector<Cell>, int> shelfPack(const std::vector<AtlasFrame>& frames,
                                            const std::vector<std::size_t>& order, int width) {
    std::vector<Cell> cells(frames.size());
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    for (std::size_t index : order) {
        int cellWidth = frames[index].image.width() + 2 * border;
        int cellHeight = frames[index].image.height() + 2 * border;
        // Starts a new shelf below the tallest cell of the current one. The width must be at least
        // that of the widest cell, or that cell would stick out even on an empty shelf.
        if (shelfX + cellWidth > width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        cells[index] = Cell{shelfX, shelfY};
        shelfX += cellWidth;
        shelfHeight = std::max(shelfHeight, cellHeight);
    }
    return {cells, shelfY + shelfHeight};
}

// Copies the frame into the atlas at (x, y) and repeats its outermost pixels once all around.
void placeExtruded(const Image& frame, int x, int y, Image& atlas) {
    for (int row = -border; row < frame.height() + border; ++row) {
        for (int column = -border; column < frame.width() + border; ++column) {
            // Outside the frame the nearest edge pixel is used: column -1 reads column 0. This
            // keeps texture filtering at a frame's edge from picking up its neighbour. Needs a
            // frame of at least 1x1, because clamp requires ordered bounds.
            int sourceX = std::clamp(column, 0, frame.width() - 1);
            int sourceY = std::clamp(row, 0, frame.height() - 1);
            atlas.setPixel(x + column, y + row, frame.pixel(sourceX, sourceY));
        }
    }
}

} // namespace

PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames) {
    if (frames.empty()) {
        throw std::invalid_argument("packAtlas needs at least one frame");
    }
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Tallest first puts similar heights on one shelf and wastes less space. The name settles
    // equal sizes, so the layout does not depend on input order when names are unique.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Image& left = frames[a].image;
        const Image& right = frames[b].image;
        if (left.height() != right.height()) {
            return left.height() > right.height();
        }
        if (left.width() != right.width()) {
            return left.width() > right.width();
        }
        return frames[a].name < frames[b].name;
    });

    long long area = 0;
    int widest = 0;
    for (const AtlasFrame& frame : frames) {
        area +=
            static_cast<long long>(frame.image.width() + 2 * border) * (frame.image.height() + 2 * border);
        widest = std::max(widest, frame.image.width() + 2 * border);
    }
    // Doubles from 16 until the widest cell fits and a square would hold the total area. A single
    // 30x14 frame has a 32x16 cell, so the width becomes 32 and the finished atlas is 32x16.
    int width = 16;
    while (width < widest || static_cast<long long>(width) * width < area) {
        width *= 2;
    }
    auto [cells, height] = shelfPack(frames, order, width);
    // Shelves leave gaps, so the height can exceed the estimate. Doubling stops at the maximum
    // width, even if the atlas is still taller than wide.
    while (height > width && width < maxAtlasWidth) {
        width *= 2;
        std::tie(cells, height) = shelfPack(frames, order, width);
    }
    // Only the first loop can pass the limit, for example when a 9000-pixel frame pushes the width
    // to 16384.
    if (width > maxAtlasWidth) {
        throw SourceError(fmt::format("the sprites do not fit in an atlas {} pixels wide", maxAtlasWidth));
    }

    PackedAtlas packed{Image(width, height), {}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AtlasFrame& frame = frames[i];
        int x = cells[i].x + border;
        int y = cells[i].y + border;
        placeExtruded(frame.image, x, y, packed.image);
        // Records the position and size without the rim.
        packed.frames.push_back(
            PackedFrame{frame.name, x, y, frame.image.width(), frame.image.height(), frame.pivot});
    }
    return packed;
}

} // namespace dreamarena::tools
