/*
 * Decodes rows of palette characters into a picture, checking the shape of the whole block before
 * any pixel is set. The row nodes are kept beside their text so that an error can be reported on
 * the exact row.
 */
#include "atlas/PixelRows.h"

#include <fmt/format.h>

namespace dreamarena::tools {

Image decodePixelRows(const JsonNode& rows, const Palette& palette) {
    auto lines = rows.elements();
    if (lines.empty()) {
        rows.fail("needs at least one row of pixels");
    }
    std::vector<std::string> text;
    for (const JsonNode& line : lines) {
        text.push_back(line.string());
    }
    // The first row sets the width, counted in bytes because each char stands for one pixel.
    const std::size_t width = text.front().size();
    if (width == 0) {
        lines.front().fail("a row of pixels cannot be empty");
    }
    // Equal widths must be settled first, since the loop below indexes every row up to this width.
    for (std::size_t row = 0; row < text.size(); ++row) {
        if (text[row].size() != width) {
            lines[row].fail(
                fmt::format("row is {} pixels wide but the first row is {}", text[row].size(), width));
        }
    }
    Image image(static_cast<int>(width), static_cast<int>(text.size()));
    for (std::size_t row = 0; row < text.size(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            char symbol = text[row][column];
            auto colour = palette.find(symbol);
            if (!colour) {
                lines[row].fail(
                    fmt::format("column {}: character '{}' is not in the palette", column, symbol));
            }
            image.setPixel(static_cast<int>(column), static_cast<int>(row), *colour);
        }
    }
    return image;
}

} // namespace dreamarena::tools
