#include "engine/render/SortingLayer.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <algorithm>

namespace engine {

int SortingLayerTable::IndexOf(std::string_view name) const {
    const auto it = std::find(names.begin(), names.end(), name);
    return it != names.end() ? static_cast<int>(it - names.begin()) : -1;
}

SortingLayer FieldCodec<SortingLayer>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_string()) {
        context.Fail("expected the name of a sorting layer, found " + JsonTypeName(json));
    }
    const auto name = json.get<std::string>();
    static const SortingLayerTable kDefaultTable;
    const SortingLayerTable* table =
        context.Assets() != nullptr ? context.Assets()->Find<SortingLayerTable>(SortingLayerTable::kAssetName)
                                    : nullptr;
    const int index = (table != nullptr ? table : &kDefaultTable)->IndexOf(name);
    if (index < 0) {
        context.Fail("no sorting layer named \"" + name + "\"");
    }
    return {index, name};
}

void LoadSortingLayers(AssetDatabase& assets) {
    const auto file = assets.FindFile("sorting_layers.json");
    if (!file) {
        return;
    }
    DecodeContext context(file->string(), &assets);
    const Json json = ReadJsonFile(*file);
    if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array() ||
        json["layers"].empty()) {
        context.Fail("expected {\"layers\": [names, back to front]}");
    }
    auto table = std::make_unique<SortingLayerTable>();
    table->names.clear();
    auto scope = context.Enter("layers");
    for (size_t i = 0; i < json["layers"].size(); ++i) {
        auto entry = context.Enter(i);
        auto name = FieldCodec<std::string>::Decode(json["layers"][i], context);
        if (table->IndexOf(name) >= 0) {
            context.Fail("sorting layer \"" + name + "\" is listed twice");
        }
        table->names.push_back(std::move(name));
    }
    assets.AddNamed(std::string(SortingLayerTable::kAssetName), std::move(table), context);
}

} // namespace engine
