// The play-time record read from its file, under a daily limit: a record is either taken, or refused
// and kept aside byte for byte; what is written back afterwards is a record of today that reads back.
#include "engine/core/TextFile.h"
#include "engine/data/Json.h"
#include "engine/platform/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/DesktopProtection.h"
#include "game/services/MainThreadQueue.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string kToday = "2030-05-01";
    const std::string_view text = fuzzing::AsText(data, size);
    const auto file = fuzzing::Fresh(game::DesktopProtection::kLedgerFile, text);
    engine::Preferences preferences(file.parent_path() / "preferences.json");
    preferences.SetInt(game::DesktopProtection::kDailyLimitKey, 60);
    // The kit's reports are left in the queue, which drops them: they belong to the kit.
    game::MainThreadQueue queue;
    {
        game::DesktopProtection kit(preferences, file.parent_path(), queue, [] { return kToday; });
        kit.Initialize(game::ProtectionOptions{}, {}, {});
        kit.StartUp(true, "someone");
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path() != file) {
            ++kept;
            if (engine::ReadTextFile(entry.path()) != text) {
                __builtin_trap(); // a refused record is kept as it was
            }
        }
    }
    const auto written = engine::ReadTextFile(file);
    if (!written) {
        if (kept != 1) {
            __builtin_trap(); // the record is only ever gone when it was kept aside
        }
        return 0;
    }
    const auto record = engine::ParseJsonText(*written);
    const bool today = record && record->is_object() && record->contains("day") &&
                       record->at("day") == kToday && record->contains("seconds") &&
                       record->at("seconds").is_number() && record->at("seconds").get<double>() >= 0.0;
    if (!today) {
        __builtin_trap(); // what is written back is today's record
    }
    return 0;
}
