#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// On a text beside a slider of fractions: shows the slider's value as a whole percentage ("80%"),
// in m_chosenColor while the slider is chosen for changing (see Slider::m_adjustOnSubmit).
class SliderPercentLabel : public engine::Component {
public:
    engine::Ref<engine::Slider> m_slider;
    engine::Color m_chosenColor{1.0f, 0.953f, 0.659f, 1.0f};

    static void DeclareFields(engine::ComponentFields<SliderPercentLabel>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show();

    engine::Ref<engine::Text> m_text;
    engine::Color m_normalColor = engine::Color::White();
    int m_shownPercent = -1;
};

} // namespace game
