/*
 * Start fills in the title screen: music first, then the saved box count, then the mouse cursor.
 * Focus, cancel and opening behaviour come unchanged from Menu.
 */
#include "game/ui/MainMenu.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/persistence/SaveData.h"

#include <string>

namespace game {

void MainMenu::DeclareFields(engine::ComponentFields<MainMenu>& fields) {
    fields.Field("m_bgmName", &MainMenu::m_bgmName, MusicName).Field("m_boxCount", &MainMenu::m_boxCount);
}

void MainMenu::DeclareActions(engine::ComponentActions<MainMenu>& actions) {
    actions.Action("ExitGame", &MainMenu::ExitGame);
}

void MainMenu::Start() {
    PlayBGM(GetWorld(), m_bgmName);
    GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    if (manager != nullptr) {
        const SaveData* save = manager->m_saveData.Get();
        // The count needs the manager, its save data and the text; if one is missing, the text
        // keeps what it had. It is read only here, so a later change to the save does not show by
        // itself.
        if (engine::Text* count = m_boxCount.Get(); count != nullptr && save != nullptr) {
            count->SetText(std::to_string(save->m_loadedSave.m_boxesCollected));
        }
    }
    if (engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>()) {
        input->SetCursorVisible(true);
    }
}

void MainMenu::ExitGame() {
    // A world can run without an application, and then leaving the game does nothing.
    if (GetWorld().HasApplication()) {
        GetWorld().App().Quit();
    }
}

} // namespace game
