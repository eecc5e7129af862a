#pragma once

#include "engine/data/Declarations.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A value between m_minValue and m_maxValue, set by pressing or dragging along the slider's rectangle
// or by moving left and right (up and down for a vertical one) while it is selected: a tenth of the
// range per move, or 1 for whole numbers. The fill rectangle grows from the start to the value and the
// handle sits at it; m_onValueChanged gets every new value. With m_adjustOnSubmit, moves change the
// value only while the slider is chosen (a submit chooses it, another submit or leaving it lets it
// go); otherwise they lead to the control beside it, as they do from a button.
class Slider : public Selectable, public IDragHandler, public ISubmitHandler {
public:
    enum class Direction { LeftToRight, BottomToTop };

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    bool m_adjustOnSubmit = false;
    Direction m_direction = Direction::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    UiEvent<float> m_onValueChanged;

    static void DeclareFields(ComponentFields<Slider>& fields);
    static void DeclareActions(ComponentActions<Slider>& actions);

    float Value() const { return m_value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value lies between the ends, 0..1.
    float NormalizedValue() const;
    // Whether moves along the slider change its value now.
    bool Adjusting() const { return !m_adjustOnSubmit || m_chosen; }

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnDisable() override;

private:
    float Clamped(float value) const;
    void SetFromPointer(Vec2 screen);
    void Place();

    bool m_chosen = false;
};

template <> struct EnumNames<Slider::Direction> {
    static constexpr std::array<const char*, 2> kNames{"LeftToRight", "BottomToTop"};
};

} // namespace engine
