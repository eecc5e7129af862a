#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <string>

namespace game {

// One screen of the front end, on the screen's root object: it takes keyboard and gamepad focus when
// it opens (the control selected when it was left, or its default), hides its parent while open,
// returns to the parent on the cancel button, and swallows input for the frame after it opens so that
// the press that opened it cannot act inside it. Opened by activating its object, closed by
// deactivating it.
class Menu : public engine::Component {
public:
    engine::UiEvent<> onOpen;
    engine::UiEvent<> onReturn;
    engine::Ref<engine::SceneObject> defaultSelection;
    engine::Ref<Menu> parentMenu;
    engine::Ref<engine::StandaloneInputModule> inputModule;
    engine::Ref<engine::SceneObject> lastSelected;

    static void DeclareFields(engine::ComponentFields<Menu>& fields);
    static void DeclareActions(engine::ComponentActions<Menu>& actions);

    void Update() override;
    void OnEnable() override;
    void OnCreate() override;

    void GoToParentMenu();
    // Shows and frees the mouse cursor, or hides it and keeps it in the window.
    void EnableCursor(bool value);
    void ClearLastSelected();
    // Switches to the scene without the loading screen (at the start of the next frame).
    void LoadSceneSync(std::string_view name);
    void PlayButtonSFX();

    // A position of a list of count entries moved one step forward or back, wrapping around at both
    // ends (0 for an empty list).
    static int32_t Page(int32_t index, bool forward, int32_t count);

private:
    engine::Routine InputDelay();
};

} // namespace game
