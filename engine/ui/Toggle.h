#pragma once

#include "engine/data/Declarations.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off control: a click or a submit flips it; its check mark graphic shows while it is on, and
// m_onValueChanged gets the new value.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool m_isOn = true;
    Ref<Image> m_graphic;
    UiEvent<bool> m_onValueChanged;

    static void DeclareFields(ComponentFields<Toggle>& fields);
    static void DeclareActions(ComponentActions<Toggle>& actions);

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    // Changes the value (and the check mark) without calling m_onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Flip();
    void ShowCheckMark();
};

} // namespace engine
