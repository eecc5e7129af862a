/*
 * Settles a finished run in the loaded save and shows what it earned. A result screen calls
 * Current, then RecordBoxes, then UnlockAndShow with the flag RecordBoxes returned; the order
 * matters because box conditions read the total that RecordBoxes has just raised. Only the save in
 * memory changes here, so the caller has to write the file.
 */
#include "game/round/RunResults.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageScreens.h"

namespace game {

std::optional<RunResults::Run> RunResults::Current(engine::World& world) {
    GameManager* manager = GameManager::Of(world).m_game.Get();
    const GameSceneManager* scene = StageController(world);
    StageScreens* screens = scene != nullptr ? scene->Screens() : nullptr;
    SaveData* saveData = manager != nullptr ? manager->m_saveData.Get() : nullptr;
    // A missing controller leaves screens null and a missing manager leaves saveData null, so
    // these two tests cover all four dereferences below.
    if (screens == nullptr || saveData == nullptr) {
        return std::nullopt;
    }
    return Run{*manager, *scene, *screens, *saveData};
}

void RunResults::UnlockAndShow(const Run& run, bool firstRecord,
                               const engine::Ref<engine::SceneObject>& display,
                               const engine::Ref<engine::Text>& label) {
    const WeaponData* weapons = run.manager.m_weaponData;
    const std::optional<std::string> unlocked =
        firstRecord && weapons != nullptr
            ? UnlockEarnedWeapon(run.saveData.m_loadedSave, *weapons, run.scene.m_score)
            : std::nullopt;
    // A value in unlocked implies that weapons is not null. With nothing unlocked, the null entry
    // hides the display.
    ShowUnlock(unlocked ? FindEntry(*weapons, *unlocked) : nullptr, display, label);
}

bool RunResults::RecordBoxes(const Run& run) {
    // The flag lives on the stage's screens, so a second result screen in the same run adds no
    // boxes and unlocks nothing.
    if (run.screens.m_runRecorded) {
        return false;
    }
    run.screens.m_runRecorded = true;
    SaveData::Save& save = run.saveData.m_loadedSave;
    save.m_boxesCollected = Utils::SaturatingAdd(save.m_boxesCollected, run.scene.m_score);
    return true;
}

std::optional<std::string> RunResults::UnlockEarnedWeapon(SaveData::Save& save, const WeaponData& weapons,
                                                          int32_t runScore) {
    using Condition = WeaponData::WeaponUnlockCondition;
    // The first match in list order wins, and other earned weapons wait for a later recorded run.
    // With 95 boxes saved and a score of 10, the total is 105, which meets a Boxes value of 100.
    for (const auto& weapon : weapons.data) {
        if (weapon.m_unlockCondition == Condition::None || weapon.m_unlockCondition == Condition::Disabled ||
            save.IsWeaponUnlocked(weapon.m_name)) {
            continue;
        }
        // Every condition left other than Boxes is measured against this run's score alone.
        const int32_t progress =
            weapon.m_unlockCondition == Condition::Boxes ? save.m_boxesCollected : runScore;
        if (progress >= weapon.m_unlockValue) {
            save.m_unlockedWeapons.push_back(weapon.m_name);
            return weapon.m_name;
        }
    }
    return std::nullopt;
}

void RunResults::ShowUnlock(const WeaponData::WeaponDataEntry* weapon,
                            const engine::Ref<engine::SceneObject>& display,
                            const engine::Ref<engine::Text>& label) {
    if (weapon != nullptr) {
        if (engine::Text* text = label.Get()) {
            text->SetText(weapon->m_displayName);
        }
    }
    if (engine::SceneObject* shown = display.Get()) {
        shown->SetActive(weapon != nullptr);
    }
}

} // namespace game
