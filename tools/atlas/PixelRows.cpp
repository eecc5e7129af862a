/*
 * Reads a picture written as rows of characters and turns it into pixels in two steps. The codec
 * checks the form alone, and DecodePixelRows applies a palette later, so the same rows can be
 * drawn with different palettes.
 */
#include "atlas/PixelRows.h"

#include <fmt/format.h>

namespace tools {

PixelRows PixelRowsCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    PixelRows rows{engine::FieldCodec<std::vector<std::string>>::Decode(json, context),
                   SourcePlace::Of(context)};
    // Must come before front() below, which is undefined on an empty list.
    if (rows.lines.empty()) {
        context.Fail("needs at least one row of pixels");
    }
    const std::size_t width = rows.lines.front().size();
    for (std::size_t row = 0; row < rows.lines.size(); ++row) {
        auto scope = context.Enter(row);
        // Tested inside the loop so that the error carries the row's place. A later empty row
        // fails the width comparison instead.
        if (row == 0 && width == 0) {
            context.Fail("a row of pixels cannot be empty");
        }
        if (rows.lines[row].size() != width) {
            context.Fail(
                fmt::format("row is {} pixels wide but the first row is {}", rows.lines[row].size(), width));
        }
    }
    return rows;
}

Image DecodePixelRows(const PixelRows& rows, const Palette& palette) {
    // Counts on the codec's checks: at least one row, all as long as the first.
    const std::size_t width = rows.lines.front().size();
    Image image(static_cast<int>(width), static_cast<int>(rows.lines.size()));
    for (std::size_t row = 0; row < rows.lines.size(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            char symbol = rows.lines[row][column];
            auto colour = palette.Find(symbol);
            if (!colour) {
                // Both the row and the column in the error count from zero.
                rows.place.Child(row).Fail(
                    fmt::format("column {}: character '{}' is not in the palette", column, symbol));
            }
            image.SetPixel(static_cast<int>(column), static_cast<int>(row), *colour);
        }
    }
    return image;
}

} // namespace tools
