/*
 * Turns a layer mask's JSON into bits, one bit per layer: the two whole-set words are answered at
 * once, and a list is gathered name by name through the database's layer table.
 */
#include "engine/render/LayerMask.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

namespace engine {

LayerMask FieldCodec<LayerMask>::Decode(const Json& json, DecodeContext& context) {
    if (json.is_string()) {
        const auto word = json.get<std::string>();
        if (word == "Everything") {
            return {};
        }
        if (word == "Nothing") {
            return {0u};
        }
        context.Fail("expected a list of layer names, \"Everything\" or \"Nothing\", found \"" + word + "\"");
    }
    if (!json.is_array()) {
        context.Fail("expected a list of layer names, found " + JsonTypeName(json));
    }
    LayerMask mask{0u};
    for (size_t i = 0; i < json.size(); ++i) {
        auto scope = context.Enter(i);
        const auto name = FieldCodec<std::string>::Decode(json[i], context);
        std::optional<int> layer;
        // Without an asset database no layer table can be asked, so only "Default" is known, as
        // layer 0.
        if (context.Assets() != nullptr) {
            layer = context.Assets()->Layers().Find(name);
        } else if (name == "Default") {
            layer = 0;
        }
        if (!layer) {
            context.Fail("no layer named \"" + name + "\"");
        }
        // Layer 3 adds the value 8; a name listed twice changes nothing.
        mask.bits |= 1u << *layer;
    }
    return mask;
}

} // namespace engine
