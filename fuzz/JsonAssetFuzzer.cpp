// JSON data read into the game's loaded data: a table (DREAMARENA_FUZZ_TABLE), a template or a scene
// (DREAMARENA_FUZZ_KIND), decoded by the real decoders against the real tables and templates.
#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::GameAssets();
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view kind = DREAMARENA_FUZZ_KIND;
    fuzzing::LoadOrRefuse([&] {
        const std::string file = std::string(kind) + "/Fuzz.json";
        const engine::Json json = engine::ParseJson(fuzzing::AsText(data, size), file);
        engine::AssetDatabase& assets = fuzzing::GameAssets();
        if (kind == "templates") {
            assets.AddTemplate("Fuzz", json, file);
        } else if (kind == "scenes") {
            assets.AddScene("Fuzz", json, file);
        } else {
            assets.LoadTable(DREAMARENA_FUZZ_TABLE, json, file);
        }
    });
    return 0;
}
