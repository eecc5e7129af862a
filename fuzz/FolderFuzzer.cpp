// Data files that their loaders find in the asset folders: the input becomes that file in a fresh
// folder, and the real loader reads it from there. DREAMARENA_FUZZ_FILE names the file and
// DREAMARENA_FUZZ_LOADER the loader; sprites come first where the file may name them.
#include "engine/audio/AudioClip.h"
#include "engine/input/InputMap.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Fresh(DREAMARENA_FUZZ_FILE, fuzzing::AsText(data, size));
    fuzzing::LoadOrRefuse([] {
        engine::AssetDatabase assets(fuzzing::GameTypes(),
                                     {fuzzing::Scratch().Path(), DREAMARENA_GENERATED_DIR});
        if (std::string_view(DREAMARENA_FUZZ_FILE).starts_with("animators/")) {
            engine::LoadSpriteAtlases(assets);
        }
        engine::DREAMARENA_FUZZ_LOADER(assets);
    });
    return 0;
}
