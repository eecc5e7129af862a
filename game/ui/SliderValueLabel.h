#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextKey.h"

#include <string>

namespace game {

// On a text beside a slider: shows the slider's value times m_scale with m_decimals decimals in the
// text m_format ({0} is the number), in m_chosenColor while the slider is chosen for changing (see
// Slider::m_adjustOnSubmit). By default a slider of fractions as a whole percentage ("80%").
class SliderValueLabel : public engine::Component {
public:
    engine::Ref<engine::Slider> m_slider;
    engine::Color m_chosenColor{1.0f, 0.953f, 0.659f, 1.0f};
    engine::TextKey m_format;
    float m_scale = 100.0f;
    int32_t m_decimals = 0;

    SliderValueLabel();
    static void DeclareFields(engine::ComponentFields<SliderValueLabel>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show();

    engine::Ref<engine::Text> m_text;
    engine::Color m_normalColor = engine::Color::White();
    std::string m_shownNumber;
};

} // namespace game
