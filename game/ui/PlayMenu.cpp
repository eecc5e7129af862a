/*
 * UpdateStage is the single place that draws the menu: opening, paging and switching difficulty
 * change one piece of state and then call it. It reads the stage table at m_index, the save for
 * unlocks and scores, and the session for the difficulty, and it writes the stage name back to the
 * session. StartGame checks the unlock again and hands the scene name to the loading screen.
 */
#include "game/ui/PlayMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioServices.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/persistence/SaveData.h"
#include "game/ui/LoadingScreen.h"

#include <vector>

namespace game {

namespace {
constexpr const char* kStageScenePrefix = "Dream_";
constexpr engine::Color kLockedTint{0.0f, 0.0f, 0.0f, 1.0f};
const engine::TextKey kHardMode = engine::CodeTextKey("stage.hard_mode");
const engine::TextKey kNormalMode = engine::CodeTextKey("stage.normal_mode");
const engine::TextKey kHighScore = engine::CodeTextKey("stage.high_score");
const engine::TextKey kUnlockHint = engine::CodeTextKey("stage.unlock_hint");

void SetText(const engine::Ref<engine::Text>& label, const engine::TextKey& key,
             std::vector<engine::TextArg> args = {}) {
    // An empty reference is skipped, so a layout may leave a label out.
    if (engine::Text* shown = label.Get()) {
        shown->SetText(key, std::move(args));
    }
}
} // namespace

void PlayMenu::DeclareFields(engine::ComponentFields<PlayMenu>& fields) {
    fields.Field("m_thumb", &PlayMenu::m_thumb)
        .Field("m_play", &PlayMenu::m_play)
        .Field("m_stageLabel", &PlayMenu::m_stageLabel)
        .Field("m_highScoreLabel", &PlayMenu::m_highScoreLabel)
        .Field("m_DifficultyButtonLabel", &PlayMenu::m_DifficultyButtonLabel)
        .Field("m_lockedMark", &PlayMenu::m_lockedMark)
        .Field("m_unlockHint", &PlayMenu::m_unlockHint);
}

void PlayMenu::DeclareActions(engine::ComponentActions<PlayMenu>& actions) {
    actions.Action("NextStage", &PlayMenu::NextStage)
        .Action("PrevStage", &PlayMenu::PrevStage)
        .Action("ToggleDifficulty", &PlayMenu::ToggleDifficulty)
        .Action("StartGame", &PlayMenu::StartGame)
        .Action("UpdateStage", &PlayMenu::UpdateStage);
}

void PlayMenu::OnEnable() {
    // The base goes first because it sets the focus, possibly on the remembered start button.
    // UpdateStage then moves that focus to the default if the stage is locked.
    Menu::OnEnable();
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    m_stageData = manager != nullptr ? manager->m_stageData : nullptr;
    UpdateStage();
}

void PlayMenu::UpdateStage() {
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager == nullptr || m_stageData == nullptr || m_stageData->data.empty()) {
        return;
    }
    // m_index outlives a closing of the menu, while the table is fetched anew on each opening. An
    // index past the end, such as 6 in a table of 6, falls back to the first stage.
    if (m_index < 0 || m_index >= static_cast<int32_t>(m_stageData->data.size())) {
        m_index = 0;
    }
    const StageData::StageDataEntry& stage = m_stageData->data[static_cast<size_t>(m_index)];
    GameManager::SessionConfig& session = manager->m_sessionConfig;
    // Written for locked stages as well, since it follows the stage on show and not the one
    // started.
    session.m_stageName = stage.m_name;

    const SaveData* saveData = manager->m_saveData.Get();
    const SaveData::Save* save = saveData != nullptr ? &saveData->m_loadedSave : nullptr;
    // Without save data every stage counts as locked, the first one included.
    const bool unlocked = save != nullptr && save->IsStageUnlocked(m_index);
    if (engine::Image* thumb = m_thumb.Get()) {
        thumb->m_sprite = stage.m_thumbnail;
        thumb->m_color = unlocked ? engine::Color::White() : kLockedTint;
    }
    SetText(m_stageLabel, stage.m_displayName);
    if (engine::Button* play = m_play.Get()) {
        play->GetObject().SetActive(unlocked);
        // A hidden start button cannot keep the focus: paging onto a locked stage hands it back.
        engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
        if (!unlocked && events != nullptr && events->CurrentSelectedGameObject() == &play->GetObject()) {
            events->SetSelectedGameObject(defaultSelection.Get());
        }
    }
    if (engine::SceneObject* mark = m_lockedMark.Get()) {
        mark->SetActive(!unlocked);
    }
    if (engine::Text* hint = m_unlockHint.Get()) {
        // Winning a stage unlocks the next one; the first has none before it.
        if (unlocked || m_index == 0) {
            // The empty text clears the hint left by the stage shown before.
            hint->SetText(std::string());
        } else {
            // Index 0 was handled above, so the subtraction stays in range: a locked stage at
            // index 3 names the entry at index 2.
            hint->SetText(kUnlockHint, {m_stageData->data[static_cast<size_t>(m_index) - 1].m_displayName});
        }
    }
    SetText(m_DifficultyButtonLabel, session.m_hardMode ? kHardMode : kNormalMode);

    // The record is found by the stage's name, not by its index. A stage without a record scores
    // 0; otherwise the difficulty picks one of the record's two scores, which is why
    // ToggleDifficulty redraws.
    const SaveData::Save::StageRecord* record =
        save != nullptr ? save->FindStageRecord(stage.m_name) : nullptr;
    const int32_t hiScore = record == nullptr    ? 0
                            : session.m_hardMode ? record->m_hiScoreHard
                                                 : record->m_hiScore;
    SetText(m_highScoreLabel, kHighScore, {hiScore});
}

void PlayMenu::NextStage() {
    // With no table or an empty one, Page gives 0 and UpdateStage returns early, so paging is
    // harmless.
    m_index = Page(m_index, true, EntryCount());
    UpdateStage();
}

void PlayMenu::PrevStage() {
    m_index = Page(m_index, false, EntryCount());
    UpdateStage();
}

int32_t PlayMenu::EntryCount() const {
    return m_stageData != nullptr ? static_cast<int32_t>(m_stageData->data.size()) : 0;
}

void PlayMenu::ToggleDifficulty() {
    if (GameManager* manager = GameManager::Of(GetWorld()).m_game.Get()) {
        // The choice lives in the session config and not in the menu, so it is still there when
        // the menu is opened again.
        manager->m_sessionConfig.m_hardMode = !manager->m_sessionConfig.m_hardMode;
    }
    UpdateStage();
}

void PlayMenu::StartGame() {
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    const SaveData* saveData = manager != nullptr ? manager->m_saveData.Get() : nullptr;
    // A missing manager also leaves saveData null, so this check covers both, and manager can be
    // used below without another test.
    if (saveData == nullptr || !saveData->m_loadedSave.IsStageUnlocked(m_index)) {
        return;
    }
    StopBGM(GetWorld());
    if (LoadingScreen* loading = manager->m_loadingScreen.Get()) {
        // The number is the zero-based index: the first stage loads "Dream_0", the third
        // "Dream_2". Reordering the stage table therefore changes which scene an entry starts.
        loading->LoadScene(kStageScenePrefix + std::to_string(m_index));
    }
}

} // namespace game
