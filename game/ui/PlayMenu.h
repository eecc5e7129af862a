#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/ui/Menu.h"

#include <cstdint>

namespace game {

// The stage menu of the title: pages through the stage table showing each stage's picture, name and
// hi-score for the chosen difficulty, switches between normal and hard, and starts the shown stage
// through the loading screen when it is unlocked. The shown stage becomes the session's stage name;
// a locked one shows a black picture, its lock mark, the stage to win before it and no start button.
class PlayMenu : public Menu {
public:
    engine::Ref<engine::Image> m_thumb;
    engine::Ref<engine::Button> m_play;
    engine::Ref<engine::Text> m_stageLabel;
    engine::Ref<engine::Text> m_highScoreLabel;
    engine::Ref<engine::Text> m_DifficultyButtonLabel;
    // Shown over the picture while the shown stage is locked (optional).
    engine::Ref<engine::SceneObject> m_lockedMark;
    // While the shown stage is locked: the stage before it, whose win unlocks it (optional).
    engine::Ref<engine::Text> m_unlockHint;
    const StageData* m_stageData = nullptr;
    int32_t m_index = 0;

    static void DeclareFields(engine::ComponentFields<PlayMenu>& fields);
    static void DeclareActions(engine::ComponentActions<PlayMenu>& actions);

    void OnEnable() override;

    void NextStage();
    void PrevStage();
    void ToggleDifficulty();
    // Stops the title music and loads "Dream_" and the shown stage's number through the loading
    // screen. A locked stage is never started, also when its hidden button is pressed somehow.
    void StartGame();
    void UpdateStage();

private:
    int32_t EntryCount() const;
};

} // namespace game
