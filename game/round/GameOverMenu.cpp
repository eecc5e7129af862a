#include "game/round/GameOverMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/round/GameSceneManager.h"
#include "game/round/RunResults.h"

#include <string>

namespace game {

namespace {
constexpr engine::Color kRecordColor{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

void GameOverMenu::DeclareFields(engine::ComponentFields<GameOverMenu>& fields) {
    fields.Field("m_titleLabel", &GameOverMenu::m_titleLabel)
        .Field("m_titleNormalModeColor", &GameOverMenu::m_titleNormalModeColor)
        .Field("m_titleHardModeColor", &GameOverMenu::m_titleHardModeColor)
        .Field("m_scoreDisplay", &GameOverMenu::m_scoreDisplay)
        .Field("m_hiScoreDisplay", &GameOverMenu::m_hiScoreDisplay)
        .Field("m_NewWeaponDisplay", &GameOverMenu::m_NewWeaponDisplay)
        .Field("m_unlockedWeaponLabel", &GameOverMenu::m_unlockedWeaponLabel);
}

void GameOverMenu::OnEnable() {
    Menu::OnEnable();
    const std::optional<RunResults::Run> run = RunResults::Current(GetWorld());
    if (!run) {
        return;
    }
    GameSceneManager* scene = &run->scene;
    SaveData* saveData = &run->saveData;
    const bool hardMode = run->manager.m_sessionConfig.m_hardMode;
    if (engine::Text* title = m_titleLabel.Get()) {
        title->m_color = hardMode ? m_titleHardModeColor : m_titleNormalModeColor;
    }
    const bool newRecord = scene->m_score > scene->m_hiScore;
    if (newRecord) {
        scene->m_hiScore = scene->m_score;
    }
    if (engine::Text* score = m_scoreDisplay.Get()) {
        score->m_color = newRecord ? kRecordColor : engine::Color::White();
        score->SetText(std::to_string(scene->m_score) + (newRecord ? "!" : ""));
    }
    if (engine::Text* hiScore = m_hiScoreDisplay.Get()) {
        hiScore->SetText(std::to_string(scene->m_hiScore));
    }

    SaveData::Save& save = saveData->m_loadedSave;
    const bool firstRecord = RunResults::RecordBoxes(*scene, save);
    if (SaveData::Save::StageRecord* record = newRecord ? scene->StageRecord() : nullptr) {
        (hardMode ? record->m_hiScoreHard : record->m_hiScore) = scene->m_hiScore;
    }
    RunResults::UnlockAndShow(*run, firstRecord, m_NewWeaponDisplay, m_unlockedWeaponLabel);
    saveData->SaveFile();
}

} // namespace game
