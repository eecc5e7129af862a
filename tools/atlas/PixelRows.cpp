#include "atlas/PixelRows.h"

#include <fmt/format.h>

namespace tools {

Image DecodePixelRows(const JsonNode& rows, const Palette& palette) {
    auto lines = rows.Elements();
    if (lines.empty()) {
        rows.Fail("needs at least one row of pixels");
    }
    std::vector<std::string> text;
    for (const JsonNode& line : lines) {
        text.push_back(line.String());
    }
    const std::size_t width = text.front().size();
    if (width == 0) {
        lines.front().Fail("a row of pixels cannot be empty");
    }
    for (std::size_t row = 0; row < text.size(); ++row) {
        if (text[row].size() != width) {
            lines[row].Fail(
                fmt::format("row is {} pixels wide but the first row is {}", text[row].size(), width));
        }
    }
    Image image(static_cast<int>(width), static_cast<int>(text.size()));
    for (std::size_t row = 0; row < text.size(); ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            char symbol = text[row][column];
            auto colour = palette.Find(symbol);
            if (!colour) {
                lines[row].Fail(
                    fmt::format("column {}: character '{}' is not in the palette", column, symbol));
            }
            image.SetPixel(static_cast<int>(column), static_cast<int>(row), *colour);
        }
    }
    return image;
}

} // namespace tools
