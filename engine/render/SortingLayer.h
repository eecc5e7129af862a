#pragma once

#include "engine/data/Declarations.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// The drawing order of sorting layers, read from sorting_layers.json ({"layers": [names...]}, back to
// front). Without the file there is one layer, "Default".
struct SortingLayerTable {
    static constexpr std::string_view kAssetKind = "sorting layer table";
    static constexpr std::string_view kAssetName = "SortingLayers";

    std::vector<std::string> names{"Default"};

    // The position of a layer in the drawing order, or -1.
    int IndexOf(std::string_view name) const;
};

// A renderer's sorting layer: written by name in data files, checked against the table at load.
struct SortingLayer {
    int index = 0;
    std::string name = "Default";

    bool operator==(const SortingLayer&) const = default;
};

template <> struct FieldCodec<SortingLayer> : ValueCodec<SortingLayer> {
    static SortingLayer Decode(const Json& json, DecodeContext& context);
};

// Adds the sorting layer table to a database (from the first sorting_layers.json of its folders).
void LoadSortingLayers(AssetDatabase& assets);

} // namespace engine
