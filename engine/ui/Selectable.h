#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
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

    // Registered as the base of every control, so that data can name any control where a
    // selectable is asked for (explicit navigation).
    static void DeclareFields(ComponentFields<Selectable>& fields);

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

} // namespace engine
