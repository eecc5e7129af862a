/*
 * Gives layer names bit numbers and keeps, for each bit, a 16-bit mask of the layers it collides
 * with. A name's place in the list is its bit, so adding a name leaves the earlier bits unchanged.
 * Loading decodes the file's text, fills a second table through the same Add and SetCollides
 * calls, and replaces the current one at the end.
 */
#include "engine/data/LayerTable.h"

#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <cassert>

namespace engine {

LayerTable::LayerTable() {
    // Sets the bits of unnamed layers too, so a layer added later collides with everything without
    // Add touching the masks.
    m_masks.fill(0xFFFF);
    m_names.push_back("Default");
}

int LayerTable::Add(std::string name) {
    if (auto existing = Find(name)) {
        return *existing;
    }
    assert(Count() < kMaxLayers);
    m_names.push_back(std::move(name));
    return Count() - 1;
}

std::optional<int> LayerTable::Find(std::string_view name) const {
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Both numbers must lie in 0 to 15, as they index the masks. Clearing the pair 1 and 3 in a new
// table turns mask 1 into 0xFFF7 and mask 3 into 0xFFFD; changing both keeps the matrix symmetric.
void LayerTable::SetCollides(int a, int b, bool collides) {
    const auto bitA = static_cast<uint16_t>(1u << a);
    const auto bitB = static_cast<uint16_t>(1u << b);
    auto& maskA = m_masks[static_cast<size_t>(a)];
    auto& maskB = m_masks[static_cast<size_t>(b)];
    maskA = static_cast<uint16_t>(collides ? maskA | bitB : maskA & ~bitB);
    maskB = static_cast<uint16_t>(collides ? maskB | bitA : maskB & ~bitA);
}

uint16_t LayerTable::MaskOf(std::initializer_list<std::string_view> names) const {
    uint16_t mask = 0;
    for (std::string_view name : names) {
        const auto layer = Find(name);
        assert(layer && "unknown layer name");
        if (layer) {
            mask = static_cast<uint16_t>(mask | (1u << *layer));
        }
    }
    return mask;
}

namespace {
// The file's form: the layers after "Default" in bit order, and the pairs of layers that never collide.
struct LayerFile {
    std::vector<std::string> layers;
    std::vector<std::vector<std::string>> ignore;

    static void Declare(RecordFields<LayerFile>& fields) {
        fields.Required("layers", &LayerFile::layers, "an array of layer names")
            .Field("ignore", &LayerFile::ignore);
    }
};
} // namespace

void LayerTable::Load(const std::string& file, const std::string& text) {
    DecodeContext context(file, nullptr);
    const LayerFile read = FieldCodec<LayerFile>::Decode(ParseJson(text, file), context);
    // Always throws, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& path, const std::string& message) {
        throw DataError(file, path, message);
    };
    // Built aside, so that a broken file leaves the table as it was.
    LayerTable table;
    for (size_t i = 0; i < read.layers.size(); ++i) {
        const std::string& name = read.layers[i];
        if (table.Find(name)) {
            // Default already holds bit 0, so listing it uses no further bit: Default, player,
            // enemy gives player 1 and enemy 2.
            if (name == "Default") {
                continue;
            }
            fail("/layers/" + std::to_string(i), "layer \"" + name + "\" is listed twice");
        }
        if (table.Count() >= kMaxLayers) {
            fail("/layers/" + std::to_string(i), "at most 16 layers are possible");
        }
        table.Add(name);
    }
    for (size_t i = 0; i < read.ignore.size(); ++i) {
        const std::string path = "/ignore/" + std::to_string(i);
        const std::vector<std::string>& pair = read.ignore[i];
        if (pair.size() != 2) {
            fail(path, "expected a pair of layer names");
        }
        const auto a = table.Find(pair[0]);
        const auto b = table.Find(pair[1]);
        if (!a || !b) {
            // When both names are unknown, the first is the one reported.
            fail(path, "unknown layer \"" + (a ? pair[1] : pair[0]) + "\"");
        }
        table.SetCollides(*a, *b, false);
    }
    *this = std::move(table);
}

} // namespace engine
