#pragma once

#include "engine/ui/Graphic.h"

#include <array>
#include <string>

namespace engine {

// A UI label: m_text (UTF-8, "\n" breaks lines) in the UI's font at m_fontSize canvas units, placed in
// the element's rectangle by m_alignment, wrapped to its width when m_wrap is set. An outline and a
// drop shadow (both in canvas units, off while their colour is clear) keep it readable over art.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string m_text;
    float m_fontSize = 14.0f;
    Alignment m_alignment = Alignment::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    Color m_outlineColor = Color::Clear();
    float m_outlineWidth = 1.0f;
    Color m_shadowColor = Color::Clear();
    Vec2 m_shadowOffset{1.0f, -1.0f};

    static void DeclareFields(ComponentFields<Text>& fields);

    void SetText(std::string text) { m_text = std::move(text); }
    void DrawGraphic(const DrawContext& context) override;
};

template <> struct EnumNames<Text::Alignment> {
    static constexpr std::array<const char*, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
};

} // namespace engine
