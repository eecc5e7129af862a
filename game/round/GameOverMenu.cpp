/*
 * Fills the game-over screen each time it is enabled, from the run that RunResults reports as
 * current. It reads the score and hi-score from the stored loss, then books the boxes, unlocks and
 * shows a weapon, and saves.
 */
#include "game/round/GameOverMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveData.h"
#include "game/round/RunResults.h"
#include "game/round/StageScreens.h"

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
    // Without a run the labels stay as they are and nothing is recorded or saved.
    if (!run) {
        return;
    }
    if (engine::Text* title = m_titleLabel.Get()) {
        title->m_color =
            run->manager.m_sessionConfig.m_hardMode ? m_titleHardModeColor : m_titleNormalModeColor;
    }
    // The run has raised (and stored) its hi-score at the game over.
    const RunLost& loss = run->screens.m_loss;
    if (engine::Text* score = m_scoreDisplay.Get()) {
        // The colour is set in both cases, so the red of an earlier record does not stay on. A
        // record of 12 reads "12!".
        score->m_color = loss.newHiScore ? kRecordColor : engine::Color::White();
        score->SetText(std::to_string(loss.score) + (loss.newHiScore ? "!" : ""));
    }
    if (engine::Text* hiScore = m_hiScoreDisplay.Get()) {
        hiScore->SetText(std::to_string(loss.hiScore));
    }

    // The order matters: the unlock step takes RecordBoxes' result, and the save comes last so
    // that the file holds the changes of both.
    const bool firstRecord = RunResults::RecordBoxes(*run);
    RunResults::UnlockAndShow(*run, firstRecord, m_NewWeaponDisplay, m_unlockedWeaponLabel);
    run->saveData.SaveFile();
}

} // namespace game
