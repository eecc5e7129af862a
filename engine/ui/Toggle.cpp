/*
 * Holds an on/off value and keeps the check mark's enabled state in step with it. Clicks and
 * submits go through Flip, which acts only while the toggle is active, enabled and interactable,
 * then through SetIsOn, which notifies listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace engine {

void Toggle::DeclareFields(ComponentFields<Toggle>& fields) {
    fields.Field("m_isOn", &Toggle::m_isOn)
        .Field("m_graphic", &Toggle::m_graphic)
        .Field("m_onValueChanged", &Toggle::m_onValueChanged);
}

void Toggle::DeclareActions(ComponentActions<Toggle>& actions) {
    actions.Action("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    // Setting the current value again raises no event, so a handler that sets the same value back
    // does not recurse.
    if (on == m_isOn) {
        return;
    }
    // Value and mark change before the event runs, so handlers see the new state.
    SetIsOnWithoutNotify(on);
    m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowCheckMark();
}

void Toggle::ShowCheckMark() {
    if (Image* mark = m_graphic.Get()) {
        mark->SetEnabled(m_isOn);
    }
}

// m_isOn can be filled from data without passing through a setter, so the mark is matched to it
// here.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckMark();
}

void Toggle::Flip() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) {
    FlashPressed();
    Flip();
}

} // namespace engine
