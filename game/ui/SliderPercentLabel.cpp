/*
 * Mirrors a slider into the text on the same object, checking on each LateUpdate instead of
 * listening for changes. OnCreate must run before Show can do anything, since it finds the text.
 */
#include "game/ui/SliderPercentLabel.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <cmath>

namespace game {

namespace {
const engine::TextKey kPercent = engine::CodeTextKey("settings.percent");
} // namespace

void SliderPercentLabel::DeclareFields(engine::ComponentFields<SliderPercentLabel>& fields) {
    fields.Field("m_slider", &SliderPercentLabel::m_slider)
        .Field("m_chosenColor", &SliderPercentLabel::m_chosenColor);
}

void SliderPercentLabel::OnCreate() {
    m_text = GetComponent<engine::Text>();
    if (const engine::Text* text = m_text.Get()) {
        // Kept before Show first overwrites the colour, so that it can be restored.
        m_normalColor = text->m_color;
    }
}

void SliderPercentLabel::OnEnable() {
    // No fraction from 0 to 1 gives -1, so the text is written again on enabling even if the
    // percentage is unchanged.
    m_shownPercent = -1;
    Show();
}

void SliderPercentLabel::LateUpdate() {
    Show();
}

void SliderPercentLabel::Show() {
    const engine::Slider* slider = m_slider.Get();
    engine::Text* text = m_text.Get();
    if (slider == nullptr || text == nullptr) {
        return;
    }
    // Rounded to the nearest whole number: 0.456 gives 46, where truncation would give 45.
    const int percent = static_cast<int>(std::lround(slider->Value() * 100.0f));
    if (percent != m_shownPercent) {
        m_shownPercent = percent;
        text->SetText(kPercent, {percent});
    }
    // Set on each call, because the slider can become chosen without its value changing.
    const bool chosen = slider->m_adjustOnSubmit && slider->Adjusting();
    text->m_color = chosen ? m_chosenColor : m_normalColor;
}

} // namespace game
