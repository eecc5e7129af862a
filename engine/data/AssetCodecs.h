#pragma once

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"

#include <optional>
#include <string>

namespace engine {

// The name of an asset a value gives ("expected the name of <kind>" when it is not a string); none
// for null.
std::optional<std::string> DecodeAssetName(const Json& json, const std::string& kind, DecodeContext& context);

// References from a data file to other assets by name: templates, data tables, and any named asset
// kind (sprites, sound clips). null means no reference; an unknown name is a load error.
template <class T> struct FieldCodec<const T*> : ValueCodec<const T*> {
    static const T* Decode(const Json& json, DecodeContext& context) {
        const std::optional<std::string> name = DecodeAssetName(json, AssetDatabase::KindLabel<T>(), context);
        if (!name) {
            return nullptr;
        }
        if (context.Assets() == nullptr) {
            context.Fail("cannot refer to " + AssetDatabase::KindLabel<T>() + " \"" + *name + "\" here");
        }
        const T* found = context.Assets()->template Find<T>(*name);
        if (found == nullptr) {
            context.Fail("no " + AssetDatabase::KindLabel<T>() + " named \"" + *name + "\"");
        }
        return found;
    }
};

} // namespace engine
