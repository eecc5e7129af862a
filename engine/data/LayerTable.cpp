/*
 * Keeps layer names and a 16-bit collision mask for each layer, where a layer's index in m_names
 * is also its index in m_masks and its bit number. Load rebuilds the table from JSON: it starts
 * again from the default state, adds the names in file order, then clears a pair of bits for each
 * "ignore" entry. Names come first because the pairs are looked up among them.
 */
#include "engine/data/LayerTable.h"

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

#include <cassert>

namespace engine {

LayerTable::LayerTable() {
    // All 16 masks are filled, including those of layers not added yet, so a new layer collides
    // with everything without further work.
    m_masks.fill(0xFFFF);
    m_names.push_back("Default");
}

int LayerTable::Add(std::string name) {
    if (auto existing = Find(name)) {
        return *existing;
    }
    // A new name needs a free layer; callers check for room first, as Load does. A known name
    // returns above and needs none.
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

// Both masks change together, which keeps the matrix symmetric. Ignoring layers 1 and 3 clears bit
// 3 in mask 1 (0xFFFF to 0xFFF7) and bit 1 in mask 3 (0xFFFF to 0xFFFD). Both indices must lie in
// 0 to 15.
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

void LayerTable::Load(const std::string& file, const std::string& text) {
    const Json json = ParseJson(text, file);
    // Always throws, so the code after a failed check can rely on that check.
    auto fail = [&](const std::string& path, const std::string& message) {
        throw DataError(file, path, message);
    };
    if (!json.is_object() || !json.contains("layers") || !json["layers"].is_array()) {
        fail("", "expected an object with a \"layers\" array");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "layers" && key != "ignore") {
            fail("/" + key, "unknown field");
        }
    }
    *this = LayerTable();
    // The table was reset only after the checks above, so a file that fails one of them leaves the
    // earlier contents in place.
    const Json& layers = json["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].is_string()) {
            fail("/layers/" + std::to_string(i), "expected a layer name");
        }
        const auto name = layers[i].get<std::string>();
        if (Find(name)) {
            // The constructor has already added "Default" as layer 0, so listing it is optional:
            // ["Default", "Enemy"] and ["Enemy"] both make Enemy layer 1.
            if (name == "Default") {
                continue;
            }
            fail("/layers/" + std::to_string(i), "layer \"" + name + "\" is listed twice");
        }
        if (Count() >= kMaxLayers) {
            fail("/layers/" + std::to_string(i), "at most 16 layers are possible");
        }
        Add(name);
    }
    if (!json.contains("ignore")) {
        return;
    }
    const Json& ignore = json["ignore"];
    if (!ignore.is_array()) {
        fail("/ignore", "expected an array of layer pairs");
    }
    for (size_t i = 0; i < ignore.size(); ++i) {
        const std::string path = "/ignore/" + std::to_string(i);
        const Json& pair = ignore[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            fail(path, "expected a pair of layer names");
        }
        const auto a = Find(pair[0].get<std::string>());
        const auto b = Find(pair[1].get<std::string>());
        if (!a || !b) {
            // When both names are unknown, the message names the first.
            fail(path, "unknown layer \"" + (a ? pair[1] : pair[0]).get<std::string>() + "\"");
        }
        SetCollides(*a, *b, false);
    }
}

} // namespace engine
