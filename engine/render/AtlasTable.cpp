/*
 * Declares how atlas tables are read from JSON: which keys must be there, which may be left out
 * and which values are refused.
 */
#include "engine/render/AtlasTable.h"

#include "engine/data/FieldCodec.h"

namespace engine {

namespace {
// Gives an empty text for a good value and the complaint otherwise. Zero passes, so a frame may
// sit at the image's edge.
std::string NotNegative(const int32_t& pixels) {
    return pixels >= 0 ? std::string() : "must not be negative";
}
} // namespace

void AtlasFrame::Declare(RecordFields<AtlasFrame>& fields) {
    fields.Required("x", &AtlasFrame::x, "a whole number of pixels, not negative", NotNegative)
        .Required("y", &AtlasFrame::y, "a whole number of pixels, not negative", NotNegative)
        .Required("w", &AtlasFrame::w, "a whole number of pixels, not negative", NotNegative)
        .Required("h", &AtlasFrame::h, "a whole number of pixels, not negative", NotNegative)
        .Field("pivot", &AtlasFrame::pivot)
        .IgnoreUnknownKeys();
}

// Without "pixelsPerUnit" the table keeps 16.
void AtlasTable::Declare(RecordFields<AtlasTable>& fields) {
    fields.Required("image", &AtlasTable::image, "the name of the atlas image beside the table")
        .Field("pixelsPerUnit", &AtlasTable::pixelsPerUnit, Positive<float>)
        .Required("frames", &AtlasTable::frames, "an object of frames by name")
        .IgnoreUnknownKeys();
}

} // namespace engine
