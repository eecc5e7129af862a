/*
 * Packs frames in three steps: sort them, find a width by trial packing, then draw each one into
 * the finished picture. Trial packing only computes positions, so it can be repeated for wider
 * pictures before any pixels are copied. Positions are stored by the frame's original index, which
 * lets the result keep the input order although packing follows the sorted one.
 */
#include "atlas/AtlasPacker.h"

#include "common/SourceError.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>
#include <stdexcept>

namespace tools {

namespace {

constexpr int kBorder = 1;
constexpr int kMaxAtlasWidth = 8192;

struct Cell {
    int x = 0;
    int y = 0;
};

// Shelf packing into the given width; returns the cells (indexed like frames) and the height used.
std::pair<std::vector<Cell>, int> ShelfPack(const std::vector<AtlasFrame>& frames,
                                            const std::vector<std::size_t>& order, int width) {
    std::vector<Cell> cells(frames.size());
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    for (std::size_t index : order) {
        int cellWidth = frames[index].image.Width() + 2 * kBorder;
        int cellHeight = frames[index].image.Height() + 2 * kBorder;
        // Starts a new shelf below the current one. The width is at least that of the widest cell,
        // so a cell always fits on an empty shelf.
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
void PlaceExtruded(const Image& frame, int x, int y, Image& atlas) {
    for (int row = -kBorder; row < frame.Height() + kBorder; ++row) {
        for (int column = -kBorder; column < frame.Width() + kBorder; ++column) {
            // Clamping maps the border positions to the nearest edge pixel: column -1 reads column
            // 0, and the corners repeat the corner pixels.
            int sourceX = std::clamp(column, 0, frame.Width() - 1);
            int sourceY = std::clamp(row, 0, frame.Height() - 1);
            atlas.SetPixel(x + column, y + row, frame.Pixel(sourceX, sourceY));
        }
    }
}

} // namespace

PackedAtlas PackAtlas(const std::vector<AtlasFrame>& frames) {
    if (frames.empty()) {
        throw std::invalid_argument("PackAtlas needs at least one frame");
    }
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The name settles ties in size, so the layout does not depend on input order as long as names
    // are unique.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Image& left = frames[a].image;
        const Image& right = frames[b].image;
        if (left.Height() != right.Height()) {
            return left.Height() > right.Height();
        }
        if (left.Width() != right.Width()) {
            return left.Width() > right.Width();
        }
        return frames[a].name < frames[b].name;
    });

    long long area = 0;
    int widest = 0;
    for (const AtlasFrame& frame : frames) {
        // Widened before multiplying so that large frames cannot overflow int.
        area +=
            static_cast<long long>(frame.image.Width() + 2 * kBorder) * (frame.image.Height() + 2 * kBorder);
        widest = std::max(widest, frame.image.Width() + 2 * kBorder);
    }
    int width = 16;
    while (width < widest || static_cast<long long>(width) * width < area) {
        width *= 2;
    }
    auto [cells, height] = ShelfPack(frames, order, width);
    // Shelves waste space, so the area alone can give too narrow a picture. One 1x30 frame has a
    // 3x32 cell and starts at width 16; the height of 32 exceeds that, so the width doubles to 32
    // and the loop ends.
    while (height > width && width < kMaxAtlasWidth) {
        width *= 2;
        std::tie(cells, height) = ShelfPack(frames, order, width);
    }
    // A frame 8190 pixels wide still fits with its borders; one pixel more doubles the width to
    // 16384 and ends here.
    if (width > kMaxAtlasWidth) {
        throw SourceError(fmt::format("the sprites do not fit in an atlas {} pixels wide", kMaxAtlasWidth));
    }

    PackedAtlas packed{Image(width, height), {}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const AtlasFrame& frame = frames[i];
        // The cell includes the border, so the frame itself starts one pixel further in.
        int x = cells[i].x + kBorder;
        int y = cells[i].y + kBorder;
        PlaceExtruded(frame.image, x, y, packed.image);
        packed.frames.push_back(
            PackedFrame{frame.name, x, y, frame.image.Width(), frame.image.Height(), frame.pivot});
    }
    return packed;
}

} // namespace tools
