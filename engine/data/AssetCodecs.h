#pragma once

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"

namespace engine {

// References from a data file to other assets by name: templates, data tables, and any named asset
// kind (sprites, sound clips). null means no reference; an unknown name is a load error.
template <class T> struct FieldCodec<const T*> : ValueCodec<const T*> {
    static const T* Decode(const Json& json, DecodeContext& context) {
        if (json.is_null()) {
            return nullptr;
        }
        if (!json.is_string()) {
            context.Fail("expected the name of " + AssetDatabase::KindLabel<T>() + ", found " +
                         JsonTypeName(json));
        }
        const auto name = json.get<std::string>();
        if (context.Assets() == nullptr) {
            context.Fail("cannot refer to " + AssetDatabase::KindLabel<T>() + " \"" + name + "\" here");
        }
        const T* found = context.Assets()->template Find<T>(name);
        if (found == nullptr) {
            context.Fail("no " + AssetDatabase::KindLabel<T>() + " named \"" + name + "\"");
        }
        return found;
    }
};

} // namespace engine
