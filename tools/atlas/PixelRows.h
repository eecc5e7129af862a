#pragma once

#include "atlas/Image.h"
#include "atlas/Palette.h"
#include "common/SourceFields.h"

#include <string>
#include <vector>

namespace tools {

// An array of equally long strings such as ["..kk..", ".kwwk."], one palette character per pixel.
struct PixelRows {
    std::vector<std::string> lines;
    SourcePlace place;
};

// Reads pixel rows; an empty list, an empty row and rows of differing length are errors at their place.
struct PixelRowsCodec : engine::ValueCodec<PixelRows> {
    static PixelRows Decode(const engine::Json& json, engine::DecodeContext& context);
};

// The rows as a picture; a character missing from the palette is an error naming the row and the column.
Image DecodePixelRows(const PixelRows& rows, const Palette& palette);

} // namespace tools
