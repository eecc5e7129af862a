// Stored preferences read from a file: any content loads (a broken file is set aside) and the store
// writes and reads back.
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzzing::Fresh("preferences.json", fuzzing::AsText(data, size));
    engine::Preferences preferences(file);
    const int32_t gamepad = preferences.GetInt("gamepad", 7);
    const float volume = preferences.GetFloat("sfxVolume", 0.5f);
    preferences.SetInt("firstLoad", 1);
    if (!preferences.Flush()) {
        return 0;
    }
    const engine::Preferences reread(file);
    if (reread.GetInt("gamepad", 7) != gamepad || reread.GetInt("firstLoad", 0) != 1 ||
        !(reread.GetFloat("sfxVolume", 0.5f) == volume || volume != volume)) {
        __builtin_trap(); // a flushed store reads back as it was
    }
    return 0;
}
