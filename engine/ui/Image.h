#pragma once

#include "engine/data/Declarations.h"
#include "engine/render/AnimationTarget.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <array>

namespace engine {

// A UI picture: a sprite (or, without one, a plain colour) over the element's rectangle. Simple
// stretches it (optionally keeping its proportions); Sliced keeps m_sliceBorder sprite pixels at
// each edge at m_slicePixelSize canvas units per pixel and stretches the middle, so one small frame
// sprite makes buttons of any size; Filled shows only m_fillAmount (0..1) of it, cut horizontally,
// vertically or as a clock hand sweep (radial) from m_fillOrigin: horizontal 0 left, 1 right;
// vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
class Image : public Graphic, public AnimationTarget {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite* m_sprite = nullptr;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    int32_t m_fillOrigin = 0;
    int32_t m_sliceBorder = 0;
    float m_slicePixelSize = 1.0f;

    static void DeclareFields(ComponentFields<Image>& fields);

    // A sprite shown instead of m_sprite while set (a selectable's sprite swap).
    void SetOverrideSprite(const Sprite* sprite) { m_overrideSprite = sprite; }
    const Sprite* ShownSprite() const { return m_overrideSprite != nullptr ? m_overrideSprite : m_sprite; }

    void DrawGraphic(const DrawContext& context) override;
    void SetAnimatedSprite(const Sprite* sprite) override { m_sprite = sprite; }
    void SetAnimatedColor(Color color) override { m_color = color; }

    // The outline of the filled part as fractions of the rectangle (0..1 from the bottom-left), for
    // drawing and tests; a fan around the first point for radial fills.
    std::vector<Vec2> FillOutline() const;

private:
    const Sprite* m_overrideSprite = nullptr;
};

template <> struct EnumNames<Image::Type> {
    static constexpr std::array<const char*, 3> kNames{"Simple", "Sliced", "Filled"};
};
template <> struct EnumNames<Image::FillMethod> {
    static constexpr std::array<const char*, 3> kNames{"Horizontal", "Vertical", "Radial360"};
};

} // namespace engine
