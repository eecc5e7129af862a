#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextKey.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

// A UI label: m_text (UTF-8, "\n" breaks lines) in the UI's font at m_fontSize canvas units, placed in
// the element's rectangle by m_alignment, wrapped to its width when m_wrap is set. An outline and a
// drop shadow (both in canvas units, off while their colour is clear) keep it readable over art.
// Player-facing labels name a key of the string tables in m_key (data) or through SetText(key, args)
// (code): m_text then holds that key's text in the language shown, kept up to date by Strings.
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
    TextKey m_key;
    float m_fontSize = 14.0f;
    Alignment m_alignment = Alignment::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    Color m_outlineColor = Color::Clear();
    float m_outlineWidth = 1.0f;
    Color m_shadowColor = Color::Clear();
    Vec2 m_shadowOffset{1.0f, -1.0f};

    static void DeclareFields(ComponentFields<Text>& fields);

    // Shows text as it is (a number, a player's name), in every language.
    void SetText(std::string text);
    // Shows the key's text in the language shown, its placeholders {0}, {1}... filled from args, and
    // follows later language changes.
    void SetText(TextKey key, std::vector<TextArg> args = {});
    // Shows the key's text again in the language shown (nothing for a text without a key).
    void Relabel();

    void OnEnable() override;
    void OnDisable() override;
    void DrawGraphic(const DrawContext& context) override;

private:
    std::vector<TextArg> m_args;
};

template <> struct EnumNames<Text::Alignment> {
    static constexpr std::array<const char*, 9> kNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
};

} // namespace engine
