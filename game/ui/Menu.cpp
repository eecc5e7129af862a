/*
 * Focus is kept inside the open menu, and control passes between a menu and its parent by
 * activating one object and deactivating the other. OnEnable hides the parent, mutes navigation
 * for a frame and picks the selection; Update then records the selection in lastSelected, so that
 * reopening returns to it. The event system's m_sendNavigationEvents is shared with LoadingScreen:
 * while it is off, Update does nothing, not even for the cancel button.
 */
#include "game/ui/Menu.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/audio/SFXManager.h"
#include "game/core/CodeNames.h"
#include "game/core/GameManager.h"
#include "game/ui/LoadingScreen.h"

namespace game {

namespace {
const std::string kButtonSound = DeclareCodeName(NameTable::Sound, "UI_Button");
} // namespace

void Menu::DeclareFields(engine::ComponentFields<Menu>& fields) {
    fields.Field("onOpen", &Menu::onOpen)
        .Field("onReturn", &Menu::onReturn)
        .Field("defaultSelection", &Menu::defaultSelection)
        .Field("parentMenu", &Menu::parentMenu);
}

void Menu::DeclareActions(engine::ComponentActions<Menu>& actions) {
    actions.Action("GoToParentMenu", &Menu::GoToParentMenu)
        .Action("EnableCursor", &Menu::EnableCursor)
        .Action("ClearLastSelected", &Menu::ClearLastSelected)
        .Action("LoadSceneSync", &Menu::LoadSceneSync)
        .Action("PlayButtonSFX", &Menu::PlayButtonSFX);
}

void Menu::OnCreate() {
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        // Looked up once and kept; Update takes its axis and button names from this module and
        // does nothing without it.
        inputModule = events->GetComponent<engine::StandaloneInputModule>();
    }
}

void Menu::OnEnable() {
    // The child hides its parent itself, so whatever opens a submenu only has to activate the
    // submenu's object.
    if (Menu* parent = parentMenu.Get()) {
        parent->GetObject().SetActive(false);
    }
    StartRoutine(InputDelay());
    engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
    if (events != nullptr) {
        engine::SceneObject* remembered = lastSelected.Get();
        // The remembered control wins; the default is used on the first opening, after
        // ClearLastSelected, or when the remembered object no longer exists.
        events->SetSelectedGameObject(remembered != nullptr ? remembered : defaultSelection.Get());
        // Show the selected look at once, also when the selection did not change.
        if (engine::SceneObject* selected = events->CurrentSelectedGameObject()) {
            if (auto* selectable = selected->GetComponent<engine::Selectable>()) {
                engine::BaseEventData data{events};
                selectable->OnSelect(data);
            }
        }
    }
    // Runs last, so listeners find the selection already made and can still change it.
    onOpen.Invoke();
}

engine::Routine Menu::InputDelay() {
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->m_sendNavigationEvents = false;
    }
    co_await engine::NextFrame{};
    // A loading screen's transition holds navigation off on its own: the delay never ends it early.
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    const LoadingScreen* loading = manager != nullptr ? manager->m_loadingScreen.Get() : nullptr;
    if (loading != nullptr && loading->m_isLoading) {
        co_return;
    }
    // The event system is looked up again because the one from before the wait may be gone by now.
    if (engine::EventSystem* events = engine::EventSystem::Current(GetWorld())) {
        events->m_sendNavigationEvents = true;
    }
}

void Menu::Update() {
    engine::EventSystem* events = engine::EventSystem::Current(GetWorld());
    const engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>();
    const engine::StandaloneInputModule* module = inputModule.Get();
    if (events == nullptr || input == nullptr || module == nullptr || !events->m_sendNavigationEvents) {
        return;
    }
    const bool steering = input->GetAxisRaw(module->m_horizontalAxis) != 0.0f ||
                          input->GetAxisRaw(module->m_verticalAxis) != 0.0f ||
                          input->GetAxisPressed(module->m_horizontalAxis) != 0.0f ||
                          input->GetAxisPressed(module->m_verticalAxis) != 0.0f;
    // Steering needs a control to start from, so the first push with nothing selected picks the
    // default. An existing selection is left as it is.
    if (steering && events->CurrentSelectedGameObject() == nullptr) {
        events->SetSelectedGameObject(defaultSelection.Get());
    }
    // Stored before the cancel check, because going back deactivates this menu and the selection
    // then moves to the parent's. An empty selection is stored too, which makes the next opening
    // use the default.
    lastSelected = events->CurrentSelectedGameObject();
    if (input->GetButtonDown(module->m_cancelButton)) {
        GoToParentMenu();
    }
}

void Menu::GoToParentMenu() {
    // onReturn runs even without a parent, so a top menu can react to cancel while it stays open.
    onReturn.Invoke();
    if (Menu* parent = parentMenu.Get()) {
        GetObject().SetActive(false);
        parent->GetObject().SetActive(true);
    }
}

void Menu::EnableCursor(bool value) {
    if (engine::InputSystem* input = GetWorld().GetSystem<engine::InputSystem>()) {
        input->SetCursorVisible(value);
        input->SetCursorLocked(!value);
    }
}

void Menu::ClearLastSelected() {
    // An open menu stores its selection again on its next Update, so the reset lasts only once the
    // menu is closed.
    lastSelected.Reset();
}

void Menu::LoadSceneSync(std::string_view name) {
    engine::SceneManager::Of(GetWorld()).LoadScene(std::string(name));
}

// With a count of 5, forward from 4 gives 0 and back from 0 gives 4. The index itself is not
// checked against the count: back from 9 gives 8, so callers whose list can shrink must check the
// range themselves.
int32_t Menu::Page(int32_t index, bool forward, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    if (forward) {
        return index + 1 >= count ? 0 : index + 1;
    }
    return index - 1 < 0 ? count - 1 : index - 1;
}

void Menu::PlayButtonSFX() {
    if (GameManager* manager = GameManager::Of(GetWorld()).m_game.Get()) {
        if (SFXManager* sounds = manager->m_sfxManager.Get()) {
            sounds->PlaySFX(kButtonSound);
        }
    }
}

} // namespace game
