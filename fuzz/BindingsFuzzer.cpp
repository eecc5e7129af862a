// Key and pad-button choices stored in the preferences ("binding.<slot>.key"/".pad"): any
// preferences file gives the input map's defaults with the choices that can be taken, and storing
// that map's choices again reads back the same map.
#include "engine/input/InputMap.h"
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "game/persistence/InputBindings.h"

using Device = game::InputBindings::Device;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::InputMap& defaults =
        *fuzzing::GameAssets().Find<engine::InputMap>(engine::InputMap::kAssetName);
    const auto file = fuzzing::Fresh("preferences.json", fuzzing::AsText(data, size));
    const engine::Preferences stored(file);
    const engine::InputMap map = game::InputBindings::Applied(defaults, stored);

    engine::Preferences again;
    const auto slots = game::InputBindings::Slots(defaults);
    for (const std::string& slot : slots) {
        for (const Device device : {Device::Key, Device::Pad}) {
            game::InputBindings::Store(map, defaults, slot, device, again);
        }
    }
    const engine::InputMap reread = game::InputBindings::Applied(defaults, again);
    for (const std::string& slot : slots) {
        for (const Device device : {Device::Key, Device::Pad}) {
            if (game::InputBindings::Primary(reread, slot, device) !=
                game::InputBindings::Primary(map, slot, device)) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
