/*
 * Sends both pointer clicks and submits through Press, whose check decides whether m_onClick runs;
 * a submit calls FlashPressed first, whatever that check says.
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void Button::DeclareFields(ComponentFields<Button>& fields) {
    fields.Field("m_onClick", &Button::m_onClick);
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        m_onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    FlashPressed();
    Press();
}

} // namespace engine
