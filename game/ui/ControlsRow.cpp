/*
 * Links a row's two buttons to the controls page: each asks the page to start a capture for this
 * row, differing only in the device. Setup has to come first, as it supplies both the page and the
 * slot name that the page later reads back through Slot().
 */
#include "game/ui/ControlsRow.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/ui/ControlsMenu.h"

namespace game {

void ControlsRow::DeclareFields(engine::ComponentFields<ControlsRow>& fields) {
    fields.Field("m_label", &ControlsRow::m_label)
        .Field("m_keyButton", &ControlsRow::m_keyButton)
        .Field("m_keyText", &ControlsRow::m_keyText)
        .Field("m_padButton", &ControlsRow::m_padButton)
        .Field("m_padText", &ControlsRow::m_padText);
}

void ControlsRow::DeclareActions(engine::ComponentActions<ControlsRow>& actions) {
    actions.Action("CaptureKey", &ControlsRow::CaptureKey).Action("CapturePad", &ControlsRow::CapturePad);
}

void ControlsRow::Setup(ControlsMenu& menu, std::string slot) {
    m_menu = &menu;
    m_slot = std::move(slot);
}

void ControlsRow::CaptureKey() {
    // Before Setup there is no page to ask, and the press does nothing.
    if (ControlsMenu* menu = m_menu.Get()) {
        menu->BeginCapture(*this, InputBindings::Device::Key);
    }
}

void ControlsRow::CapturePad() {
    if (ControlsMenu* menu = m_menu.Get()) {
        menu->BeginCapture(*this, InputBindings::Device::Pad);
    }
}

} // namespace game
