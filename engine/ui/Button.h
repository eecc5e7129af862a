#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs m_onClick when it is clicked (press and release over it) or submitted from the
// keyboard or a gamepad while selected. A button that is not interactable does nothing.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<> m_onClick;

    static void DeclareFields(ComponentFields<Button>& fields);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
};

} // namespace engine
