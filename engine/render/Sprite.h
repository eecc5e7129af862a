#pragma once

#include "engine/core/Vec.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;

// One picture of an atlas: where it sits in the atlas image (pixels from the top-left), its pivot as a
// fraction of its size (from the bottom-left) and how many pixels make one world unit.
struct Sprite {
    static constexpr std::string_view kAssetKind = "sprite";

    std::string name;
    std::filesystem::path image;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 16.0f;

    Vec2 WorldSize() const {
        return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit};
    }
};

// Adds every sprite of every atlases/<atlas>.json found in the database's folders. An atlas file
// looks like {"image": "ui.png", "pixelsPerUnit": 16, "frames": {"Button": {"x": 0, "y": 0, "w": 16,
// "h": 16, "pivot": [0.5, 0.5]}}}. Throws DataError naming the file and the place.
void LoadSpriteAtlases(AssetDatabase& assets);

} // namespace engine
