#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class ControlsMenu;

// One row of the controls page: an action's name, and a button each for its key and its pad button
// that ask the page to capture a new one. The page builds the rows and tells each its slot.
class ControlsRow : public engine::Component {
public:
    engine::Ref<engine::Text> m_label;
    engine::Ref<engine::Button> m_keyButton;
    engine::Ref<engine::Text> m_keyText;
    engine::Ref<engine::Button> m_padButton;
    engine::Ref<engine::Text> m_padText;

    static void DeclareFields(engine::ComponentFields<ControlsRow>& fields);
    static void DeclareActions(engine::ComponentActions<ControlsRow>& actions);

    void Setup(ControlsMenu& menu, std::string slot);
    const std::string& Slot() const { return m_slot; }

    void CaptureKey();
    void CapturePad();

private:
    engine::Ref<ControlsMenu> m_menu;
    std::string m_slot;
};

} // namespace game
