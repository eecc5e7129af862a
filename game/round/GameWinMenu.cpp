#include "game/round/GameWinMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/round/GameSceneManager.h"
#include "game/round/RunResults.h"

namespace game {

namespace {
// Winning stage 0 or 1 opens the stage after it; later stages open nothing.
constexpr int32_t kStagesThatUnlockTheNext = 2;
} // namespace

void GameWinMenu::DeclareFields(engine::ComponentFields<GameWinMenu>& fields) {
    fields.Field("m_titleLabel", &GameWinMenu::m_titleLabel)
        .Field("m_NewWeaponDisplay", &GameWinMenu::m_NewWeaponDisplay)
        .Field("m_unlockedWeaponLabel", &GameWinMenu::m_unlockedWeaponLabel);
}

void GameWinMenu::OnEnable() {
    Menu::OnEnable();
    const std::optional<RunResults::Run> run = RunResults::Current(GetWorld());
    if (!run) {
        return;
    }
    const bool firstRecord = RunResults::RecordBoxes(*run);
    const int32_t stage = run->scene.StageIndex();
    if (stage >= 0 && stage < kStagesThatUnlockTheNext) {
        // Appended without a membership test: the unlock test looks for the number, so a repeat is harmless.
        run->saveData.m_loadedSave.m_unlockedStages.push_back(stage + 1);
    }
    RunResults::UnlockAndShow(*run, firstRecord, m_NewWeaponDisplay, m_unlockedWeaponLabel);
    run->saveData.SaveFile();
}

} // namespace game
