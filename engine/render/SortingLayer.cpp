/*
 * Keeps the drawing order of sorting layers and turns layer names in data files into positions in
 * that order. LoadSortingLayers checks the list and adds it to the asset database under a fixed
 * name, and Decode later looks it up by that same name. The position found is stored in the
 * decoded value, so the table has to be loaded before data that names its layers.
 */
#include "engine/render/SortingLayer.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <algorithm>

namespace engine {

// The match is exact, and position 0 is the layer furthest back: with {"Back", "Front"}, "Front"
// gives 1 and "front" gives -1.
int SortingLayerTable::IndexOf(std::string_view name) const {
    const auto it = std::find(names.begin(), names.end(), name);
    return it != names.end() ? static_cast<int>(it - names.begin()) : -1;
}

SortingLayer FieldCodec<SortingLayer>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_string()) {
        context.Fail("expected the name of a sorting layer, found " + JsonTypeName(json));
    }
    const auto name = json.get<std::string>();
    // Built once and shared by later calls. It stands in when there is no database or no table in
    // it, and then "Default" is the one name that decodes, to index 0.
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

namespace {
// The file's form: the layer names, back to front. Other keys are left to later versions.
struct SortingLayerFile {
    std::vector<std::string> layers;

    static void Declare(RecordFields<SortingLayerFile>& fields) {
        fields.Required("layers", &SortingLayerFile::layers, "an array of names, back to front")
            .IgnoreUnknownKeys();
    }
};
} // namespace

void LoadSortingLayers(AssetDatabase& assets) {
    const auto file = assets.FindFile("sorting_layers.json");
    if (!file) {
        return;
    }
    DecodeContext context(file->string(), &assets);
    const SortingLayerFile read = FieldCodec<SortingLayerFile>::Decode(ReadJsonFile(*file), context);
    auto table = std::make_unique<SortingLayerTable>();
    // A new table already holds "Default". Left in place, it would take position 0 and make a file
    // that lists "Default" itself fail as a duplicate.
    table->names.clear();
    auto scope = context.Enter("layers");
    if (read.layers.empty()) {
        context.Fail("expected at least one sorting layer, back to front");
    }
    for (size_t i = 0; i < read.layers.size(); ++i) {
        // The table holds just the entries before i, so a hit is a repeat: ["A", "B", "A"] fails
        // at entry 2, the second "A".
        if (table->IndexOf(read.layers[i]) >= 0) {
            auto entry = context.Enter(i);
            context.Fail("sorting layer \"" + read.layers[i] + "\" is listed twice");
        }
        table->names.push_back(read.layers[i]);
    }
    assets.AddNamed(std::string(SortingLayerTable::kAssetName), std::move(table), context);
}

} // namespace engine
