/*
 * Tracks pointer and press flags for a control, derives one visual state from them and shows it on
 * the target image. The selection itself belongs to the event system and is asked for each time,
 * so no copy here can go stale. Event handlers change the flags or the selection, and Update then
 * moves the look towards the current state every frame. Enabling adds the control to the UI
 * system's list, which is what automatic navigation searches. Derived controls that override a
 * handler must call the base one to keep this working.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {
// Long enough to be seen when a submit has no release event to end the pressed look.
constexpr float kPressFlashSeconds = 0.1f;

Vec2 DirectionOf(MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Left:
        return {-1, 0};
    case MoveDirection::Right:
        return {1, 0};
    case MoveDirection::Up:
        return {0, 1};
    case MoveDirection::Down:
        return {0, -1};
    case MoveDirection::None:
        break;
    }
    return {};
}
} // namespace

void Selectable::DeclareFields(ComponentFields<Selectable>& fields) {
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

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Current(GetWorld())) {
        events->SetSelectedGameObject(&GetObject());
    }
}

bool Selectable::IsSelected() const {
    const EventSystem* events = EventSystem::Current(GetWorld());
    return events != nullptr && events->CurrentSelectedGameObject() == &GetObject();
}

Selectable::State Selectable::CurrentState() const {
    // The first match wins: disabled hides everything else, and pressed hides selected, so a
    // selected control still shows the press.
    if (!m_interactable) {
        return State::Disabled;
    }
    if (m_pointerDown || m_pressFlash > 0.0f) {
        return State::Pressed;
    }
    if (IsSelected()) {
        return State::Selected;
    }
    // Under the pointer but not selected (the keys moved on, or it cannot be selected): lit only
    // while nothing else is, so that one control at a time looks chosen.
    const EventSystem* events = EventSystem::Current(GetWorld());
    const bool otherSelected = events != nullptr && events->CurrentSelectedGameObject() != nullptr;
    return m_pointerInside && !otherSelected ? State::Highlighted : State::Normal;
}

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (m_navigation == Navigation::None) {
        return nullptr;
    }
    if (m_navigation == Navigation::Explicit) {
        const Ref<Selectable>* target = direction == MoveDirection::Up     ? &m_selectOnUp
                                        : direction == MoveDirection::Down ? &m_selectOnDown
                                        : direction == MoveDirection::Left ? &m_selectOnLeft
                                                                           : &m_selectOnRight;
        Selectable* found = target->Get();
        // A named target must be active and enabled, but unlike in the automatic search its
        // m_interactable is not looked at.
        return found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
    }
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    const RectTransform* own = GetComponent<RectTransform>();
    if (ui == nullptr || own == nullptr) {
        return nullptr;
    }
    const Vec2 dir = DirectionOf(direction);
    // From the middle of the edge facing the move, like a player's eye would.
    const auto corners = own->ScreenCorners();
    const Vec2 center = (corners[0] + corners[2]) * 0.5f;
    const Vec2 half = (corners[2] - corners[0]) * 0.5f;
    // For a control centred at (100, 100) with half size (50, 20), a move right starts from (150,
    // 100). The absolute values keep the point on the correct side when the corners are mirrored.
    const Vec2 from{center.x + dir.x * std::abs(half.x), center.y + dir.y * std::abs(half.y)};
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* other : ui->Selectables()) {
        // A control that takes no part in navigation is not offered as a destination either.
        if (other == this || !other->m_interactable || other->m_navigation == Navigation::None) {
            continue;
        }
        const RectTransform* rect = other->GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const Vec2 toOther = rect->ScreenCenter() - from;
        const float along = Vec2::Dot(dir, toOther);
        // This drops what lies behind or exactly sideways. It also drops a centre that coincides
        // with the start point, which would make the division below zero by zero.
        if (along <= 0.0f) {
            continue;
        }
        // Favours what lies straight ahead and near.
        const float score = along / toOther.SquaredLength();
        // The score is the cosine of the angle divided by the distance. Moving right, a centre at
        // offset (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60) scores 60 / 7200 = 0.0083,
        // so the one straight ahead wins although it is farther. On a tie the earlier one in the
        // list stays.
        if (score > bestScore) {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::FlashPressed() {
    // A new flash restarts the time rather than adding to what is left.
    m_pressFlash = kPressFlashSeconds;
}

void Selectable::OnPointerDown(PointerEventData&) {
    // With navigation off, a press still shows but leaves the selection alone.
    if (m_interactable && m_navigation != Navigation::None) {
        Select();
    }
    // The flag is set even while not interactable; CurrentState checks for disabled first, so it
    // has no visible effect until the control becomes interactable.
    m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_pointerDown = false;
}
void Selectable::OnPointerEnter(PointerEventData& eventData) {
    m_pointerInside = true;
    // Only the mouse can hover, so a touch entering the control does not make it a candidate for
    // SelectUnderMovingMouse.
    m_hoveringMouse = eventData.pointerId == PointerEventData::kMouseId;
}
void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    m_hoveringMouse = false;
}
void Selectable::OnSelect(BaseEventData&) {
    // Starts the fade with the event instead of waiting for the next Update.
    ApplyTransition(false);
}
void Selectable::OnDeselect(BaseEventData&) {
    ApplyTransition(false);
}

void Selectable::OnMove(AxisEventData& eventData) {
    // With no neighbour in that direction the selection stays where it is.
    if (Selectable* next = FindSelectable(eventData.moveDir)) {
        next->Select();
    }
}

void Selectable::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->AddSelectable(*this);
    }
    // Instant, so that the control appears in its current look and does not fade from the colour
    // it had when it was last shown.
    ApplyTransition(true);
}

void Selectable::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->RemoveSelectable(*this);
    }
    // The matching release or exit may not arrive while the control is disabled, so stale flags
    // could bring it back looking pressed or hovered.
    m_pointerDown = false;
    m_pointerInside = false;
    m_hoveringMouse = false;
    m_pressFlash = 0.0f;
}

void Selectable::Update() {
    // This comes before the transition, so that a selection taken here can show in the same frame.
    SelectUnderMovingMouse();
    if (m_pressFlash > 0.0f) {
        // Unscaled time lets the flash end even when game time is stopped. The last step may go
        // below zero, which counts as finished.
        m_pressFlash -= GetWorld().GetTime().UnscaledDeltaTime();
    }
    ApplyTransition(false);
}

void Selectable::SelectUnderMovingMouse() {
    // The cheap flags come first, and an already selected control is not selected again.
    if (!m_hoveringMouse || !m_interactable || m_navigation == Navigation::None || IsSelected()) {
        return;
    }
    // Only a mouse that moves takes the selection: a menu opening under a resting mouse keeps the
    // selection the keys or the pad gave it.
    const InputSystem* input = GetWorld().GetSystem<InputSystem>();
    const EventSystem* events = EventSystem::Current(GetWorld());
    if (input != nullptr && input->MouseMovedThisFrame() && events != nullptr &&
        events->m_sendNavigationEvents) {
        Select();
    }
}

void Selectable::ApplyTransition(bool instant) {
    Image* image = m_targetGraphic.Get();
    if (image == nullptr) {
        return;
    }
    const State state = CurrentState();
    if (m_transition == Transition::ColorTint) {
        const Color goal = state == State::Disabled      ? m_disabledColor
                           : state == State::Pressed     ? m_pressedColor
                           : state == State::Selected    ? m_selectedColor
                           : state == State::Highlighted ? m_highlightedColor
                                                         : m_normalColor;
        const float step = GetWorld().GetTime().UnscaledDeltaTime();
        // This is the share of the remaining difference covered by this call, not of the whole
        // fade: with a frame of 0.02 and a duration of 0.1 each step covers a fifth of what is
        // left, so the change is quick at first and then eases out. The cap at 1 keeps a long
        // frame from overshooting the goal, and a duration of zero or less jumps straight to it.
        const float t = instant || m_fadeDuration <= 0.0f ? 1.0f : std::min(1.0f, step / m_fadeDuration);
        // Starting from the shown colour lets a state change in mid-fade continue without a jump.
        m_shownColor = Color::Lerp(m_shownColor, goal, t);
        image->SetTransitionColor(m_shownColor);
    } else if (m_transition == Transition::SpriteSwap) {
        // A null override makes the image show its own sprite, which covers the normal state and
        // any state with no sprite set.
        image->SetOverrideSprite(state == State::Disabled      ? m_disabledSprite
                                 : state == State::Pressed     ? m_pressedSprite
                                 : state == State::Selected    ? m_selectedSprite
                                 : state == State::Highlighted ? m_highlightedSprite
                                                               : nullptr);
    }
}

} // namespace engine
