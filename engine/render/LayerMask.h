#pragma once

#include "engine/data/Declarations.h"

#include <cstdint>

namespace engine {

// A set of object layers (the layers of layers.json), e.g. the layers a camera draws. Written in data
// files as a list of layer names, or "Everything" / "Nothing".
struct LayerMask {
    uint32_t bits = ~0u;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    bool operator==(const LayerMask&) const = default;
};

template <> struct FieldCodec<LayerMask> : ValueCodec<LayerMask> {
    static LayerMask Decode(const Json& json, DecodeContext& context);
};

} // namespace engine
