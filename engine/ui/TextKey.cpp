/*
 * Keeps a process-wide list of the text keys that code declares, and turns keys read from data
 * into TextKey values checked against the loaded string tables. Both paths yield plain names; no
 * text is looked up here.
 */
#include "engine/ui/TextKey.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/StringTables.h"

namespace engine {

namespace {
// The function-local static is built on first use, so keys declared at namespace scope in other
// source files can register during static initialisation, whatever their order.
std::vector<std::string>& DeclaredKeys() {
    static std::vector<std::string> keys;
    return keys;
}
} // namespace

TextKey CodeTextKey(std::string_view name) {
    DeclaredKeys().emplace_back(name);
    return TextKey(std::string(name));
}

const std::vector<std::string>& CodeTextKeys() {
    return DeclaredKeys();
}

TextKey FieldCodec<TextKey>::Decode(const Json& json, DecodeContext& context) {
    TextKey key(FieldCodec<std::string>::Decode(json, context));
    // An empty key means no text, so it passes even when no string tables are loaded.
    if (key.Empty()) {
        return key;
    }
    const StringTables* tables = context.Assets() != nullptr
                                     ? context.Assets()->Find<StringTables>(StringTables::kAssetName)
                                     : nullptr;
    if (tables == nullptr) {
        context.Fail("no string tables (" + std::string(StringTables::kFolder) + "/*.json) hold the text \"" +
                     key.Name() + "\"");
    }
    if (!tables->HasKey(key.Name())) {
        context.Fail("no text \"" + key.Name() + "\" in the string tables (" + tables->Default().file + ")");
    }
    return key;
}

} // namespace engine
