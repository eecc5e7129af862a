// The save file's reader: a text is either refused with a reason or read into a record that, brought
// up to date with the real tables, writes out and reads back as the same record.
#include "fuzz/FuzzSupport.h"
#include "game/core/GameData.h"
#include "game/persistence/SaveData.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Save = game::SaveData::Save;
    static const auto* weapons = fuzzing::GameAssets().Find<game::WeaponData>("WeaponData");
    static const auto* stages = fuzzing::GameAssets().Find<game::StageData>("StageData");
    auto save = Save::FromJsonText(fuzzing::AsText(data, size));
    if (!save) {
        if (save.error().empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    save->UpdateSave(*weapons, *stages);
    const std::string written = save->ToJsonText();
    const auto reread = Save::FromJsonText(written);
    if (!reread || !(*reread == *save)) {
        std::abort(); // what the game writes, it must read back unchanged
    }
    return 0;
}
