/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle rectangle.
 * Pointer presses, drags and directional moves all end in SetValue, which limits the value, stores
 * it, places the parts and then notifies. Moves that do not adjust the value go on to the base
 * class as navigation. Only anchors are written, so the parts change on screen with their next
 * layout.
 */
#include "engine/ui/Slider.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::DeclareFields(ComponentFields<Slider>& fields) {
    fields.Field("m_minValue", &Slider::m_minValue)
        .Field("m_maxValue", &Slider::m_maxValue)
        .Field("m_value", &Slider::m_value)
        .Field("m_wholeNumbers", &Slider::m_wholeNumbers)
        .Field("m_adjustOnSubmit", &Slider::m_adjustOnSubmit)
        .Field("m_direction", &Slider::m_direction)
        .Field("m_fillRect", &Slider::m_fillRect)
        .Field("m_handleRect", &Slider::m_handleRect)
        .Field("m_onValueChanged", &Slider::m_onValueChanged);
}

void Slider::DeclareActions(ComponentActions<Slider>& actions) {
    actions.Action("SetValue", &Slider::SetValue);
}

float Slider::Clamped(float value) const {
    // The ends may be given in reverse order, while std::clamp needs the lower one first.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    value = std::clamp(value, low, high);
    return m_wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
    const float span = m_maxValue - m_minValue;
    // The sign of the span cancels out for a reversed range: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75. An empty range counts as the start.
    return span != 0.0f ? std::clamp((m_value - m_minValue) / span, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float value) {
    const float clamped = Clamped(value);
    // The comparison uses the limited value, so pushing further against an end sends no event.
    if (clamped == m_value) {
        return;
    }
    SetValueWithoutNotify(clamped);
    // The value is stored and the parts are placed before listeners run, so they read the new
    // state.
    m_onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float value) {
    m_value = Clamped(value);
    Place();
}

void Slider::Place() {
    const float t = NormalizedValue();
    const bool horizontal = m_direction == Direction::LeftToRight;
    if (RectTransform* fill = m_fillRect.Get()) {
        // A value of 2.5 in a range of 0 to 10 gives t = 0.25, so a horizontal fill covers the
        // left quarter at full height.
        fill->m_anchorMin = {0.0f, 0.0f};
        fill->m_anchorMax = horizontal ? Vec2{t, 1.0f} : Vec2{1.0f, t};
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        // Both anchors sit at t along the slider, so the handle's size in that direction comes
        // from its own size delta alone.
        handle->m_anchorMin = horizontal ? Vec2{t, 0.0f} : Vec2{0.0f, t};
        handle->m_anchorMax = horizontal ? Vec2{t, 1.0f} : Vec2{1.0f, t};
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The value may have been set directly in the field, so it is brought into range here, without
    // an event.
    m_value = Clamped(m_value);
    Place();
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr || !IsInteractable()) {
        return;
    }
    const Vec2 local = rect->ScreenToLocal(screen);
    const Rect& area = rect->LocalRect();
    // The rectangle's origin is its pivot, so its lower edge is subtracted first. With a width of
    // 200 and a centred pivot, a local x of 50 gives (50 + 100) / 200 = 0.75. A rectangle with no
    // extent gives the start.
    const float t = m_direction == Direction::LeftToRight
                        ? (area.width > 0.0f ? (local.x - area.x) / area.width : 0.0f)
                        : (area.height > 0.0f ? (local.y - area.y) / area.height : 0.0f);
    // Limiting the fraction holds the value at an end while a drag goes past it.
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base handler goes first, so the slider is selected before its value changes.
    Selectable::OnPointerDown(eventData);
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    SetFromPointer(eventData.position);
}

void Slider::OnMove(AxisEventData& eventData) {
    const bool horizontal = m_direction == Direction::LeftToRight;
    const bool along =
        horizontal ? (eventData.moveDir == MoveDirection::Left || eventData.moveDir == MoveDirection::Right)
                   : (eventData.moveDir == MoveDirection::Up || eventData.moveDir == MoveDirection::Down);
    // Moves across the slider always navigate, so the player can leave it even while it is being
    // adjusted.
    if (!along || !IsInteractable() || !Adjusting()) {
        Selectable::OnMove(eventData);
        return;
    }
    // A range of 0 to 1 moves by 0.1; from 0.95 a forward move stops at 1 because SetValue limits
    // it.
    const float step = m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f;
    const bool forward = eventData.moveDir == MoveDirection::Right || eventData.moveDir == MoveDirection::Up;
    SetValue(m_value + (forward ? step : -step));
}

void Slider::OnSubmit(BaseEventData&) {
    if (m_adjustOnSubmit && IsInteractable()) {
        m_chosen = !m_chosen;
    }
}

void Slider::OnDeselect(BaseEventData& eventData) {
    // Letting go here means that on return moves navigate again until the next submit, when
    // m_adjustOnSubmit is set.
    m_chosen = false;
    Selectable::OnDeselect(eventData);
}

void Slider::OnDisable() {
    m_chosen = false;
    Selectable::OnDisable();
}

} // namespace engine
