#pragma once

#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

// The frame table of a sprite atlas, atlases/<atlas>.json, as the atlas tool writes it and the game
// reads it:
//     {"image": "ui.png", "pixelsPerUnit": 16, "frames": {"Button": {"x": 0, "y": 0, "w": 16, "h": 16,
//      "pivot": [0.5, 0.5]}}}
// Frames sit at pixels from the image's top-left; the pivot is a fraction of the frame's size (from the
// bottom-left). Keys the game does not know are left to other tools.
struct AtlasFrame {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    Vec2 pivot{0.5f, 0.5f};

    static void Declare(RecordFields<AtlasFrame>& fields);
};

struct AtlasTable {
    std::string image; // beside the table
    float pixelsPerUnit = 16.0f;
    std::map<std::string, AtlasFrame, std::less<>> frames;

    static void Declare(RecordFields<AtlasTable>& fields);
};

} // namespace engine
