/*
 * Mirrors a slider into the text on the same object as a scaled, formatted number. OnCreate finds
 * the text and its normal colour; after that OnEnable and LateUpdate both go through Show, which
 * rewrites the text only when the formatted number differs from the last one.
 */
#include "game/ui/SliderValueLabel.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game {

namespace {
const engine::TextKey kPercent = engine::CodeTextKey("settings.percent");
constexpr int32_t kMostDecimals = 3;
} // namespace

// The default format; a declared m_format field can replace it.
SliderValueLabel::SliderValueLabel() : m_format(kPercent) {}

void SliderValueLabel::DeclareFields(engine::ComponentFields<SliderValueLabel>& fields) {
    fields.Field("m_slider", &SliderValueLabel::m_slider)
        .Field("m_chosenColor", &SliderValueLabel::m_chosenColor)
        .Field("m_format", &SliderValueLabel::m_format)
        .Field("m_scale", &SliderValueLabel::m_scale)
        .Field("m_decimals", &SliderValueLabel::m_decimals);
}

void SliderValueLabel::OnCreate() {
    m_text = GetComponent<engine::Text>();
    if (const engine::Text* text = m_text.Get()) {
        m_normalColor = text->m_color;
    }
}

void SliderValueLabel::OnEnable() {
    // A formatted number is never empty, so the next Show is sure to write the text. This is also
    // how a changed m_format appears while the number stays the same.
    m_shownNumber.clear();
    Show();
}

void SliderValueLabel::LateUpdate() {
    Show();
}

void SliderValueLabel::Show() {
    const engine::Slider* slider = m_slider.Get();
    engine::Text* text = m_text.Get();
    if (slider == nullptr || text == nullptr) {
        return;
    }
    // Keeps the precision from 0 to 3: 7 becomes 3, and a negative one, which fmt rejects with an
    // exception, becomes 0.
    const int32_t decimals = std::clamp(m_decimals, 0, kMostDecimals);
    std::string number = fmt::format("{:.{}f}", slider->Value() * m_scale, decimals);
    // Compared as text, so changes below the shown decimals cost nothing: with scale 100 and no
    // decimals, 0.801 and 0.802 are both "80".
    if (number != m_shownNumber) {
        m_shownNumber = number;
        text->SetText(m_format, {number});
    }
    const bool chosen = slider->m_adjustOnSubmit && slider->Adjusting();
    text->m_color = chosen ? m_chosenColor : m_normalColor;
}

} // namespace game
