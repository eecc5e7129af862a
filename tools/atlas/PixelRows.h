#pragma once

#include "atlas/Image.h"
#include "atlas/Palette.h"
#include "common/JsonNode.h"

namespace tools {

// Turns an array of equally long strings such as ["..kk..", ".kwwk."] into a picture, one palette
// character per pixel. Rows of differing length and characters missing from the palette are errors
// that name the row and the column.
Image DecodePixelRows(const JsonNode& rows, const Palette& palette);

} // namespace tools
