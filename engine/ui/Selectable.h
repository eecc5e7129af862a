#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetCodecs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

#include <array>

namespace engine {

// Base of the controls the player can select (buttons, toggles, sliders). Its look follows its state
// (normal, highlighted under the pointer, pressed, selected, disabled) by tinting or swapping the
// sprite of its target image. Keyboard and gamepad moves go to the nearest interactable selectable
// in that direction (automatic navigation) or to the ones named (explicit); a pointer press selects it,
// and so does the mouse moving over it, so that the control the mouse points at is the one the
// submit key presses and only one control looks chosen.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class Navigation { None, Automatic, Explicit };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    Ref<Image> m_targetGraphic;
    Color m_normalColor = Color::White();
    Color m_highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float m_fadeDuration = 0.1f;
    const Sprite* m_highlightedSprite = nullptr;
    const Sprite* m_pressedSprite = nullptr;
    const Sprite* m_selectedSprite = nullptr;
    const Sprite* m_disabledSprite = nullptr;
    Navigation m_navigation = Navigation::Automatic;
    Ref<Selectable> m_selectOnUp;
    Ref<Selectable> m_selectOnDown;
    Ref<Selectable> m_selectOnLeft;
    Ref<Selectable> m_selectOnRight;

    template <class T> static void DeclareSelectableFields(ComponentFields<T>& fields);

    // Makes this the event system's current selection.
    void Select();
    bool IsInteractable() const { return m_interactable; }
    bool IsSelected() const;
    State CurrentState() const;
    // The selectable a move in this direction leads to, or none.
    Selectable* FindSelectable(MoveDirection direction) const;
    // Shows the pressed look for a moment (a submit from the keyboard or a gamepad).
    void FlashPressed();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Updates the target graphic's look; at once when instant.
    void ApplyTransition(bool instant);
    void SelectUnderMovingMouse();

    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_hoveringMouse = false;
    float m_pressFlash = 0.0f;
    Color m_shownColor = Color::White();
};

template <> struct EnumNames<Selectable::Transition> {
    static constexpr std::array<const char*, 3> kNames{"None", "ColorTint", "SpriteSwap"};
};
template <> struct EnumNames<Selectable::Navigation> {
    static constexpr std::array<const char*, 3> kNames{"None", "Automatic", "Explicit"};
};

template <class T> void Selectable::DeclareSelectableFields(ComponentFields<T>& fields) {
    fields.Field("m_interactable", &Selectable::m_interactable)
        .Field("m_transition", &Selectable::m_transition)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic)
        .Field("m_normalColor", &Selectable::m_normalColor)
        .Field("m_highlightedColor", &Selectable::m_highlightedColor)
        .Field("m_pressedColor", &Selectable::m_pressedColor)
        .Field("m_selectedColor", &Selectable::m_selectedColor)
        .Field("m_disabledColor", &Selectable::m_disabledColor)
        .Field("m_fadeDuration", &Selectable::m_fadeDuration)
        .Field("m_highlightedSprite", &Selectable::m_highlightedSprite)
        .Field("m_pressedSprite", &Selectable::m_pressedSprite)
        .Field("m_selectedSprite", &Selectable::m_selectedSprite)
        .Field("m_disabledSprite", &Selectable::m_disabledSprite)
        .Field("m_navigation", &Selectable::m_navigation)
        .Field("m_selectOnUp", &Selectable::m_selectOnUp)
        .Field("m_selectOnDown", &Selectable::m_selectOnDown)
        .Field("m_selectOnLeft", &Selectable::m_selectOnLeft)
        .Field("m_selectOnRight", &Selectable::m_selectOnRight);
}

} // namespace engine
