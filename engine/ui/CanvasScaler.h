#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <array>

namespace engine {

// How big a canvas's units are on the screen: a fixed number of screen pixels per unit
// (m_scaleFactor), or scaled so that the reference resolution fills the screen, matched to its width
// (m_matchWidthOrHeight 0), its height (1) or in between. m_minCanvasSize is the room the canvas's
// screens need: a screen of another shape than the reference scales the units down until the canvas
// keeps that room, and a UI scale above 1 grows them only as far as it is kept.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode m_uiScaleMode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vec2 m_referenceResolution{800.0f, 600.0f};
    float m_matchWidthOrHeight = 0.0f;
    Vec2 m_minCanvasSize;

    static void DeclareFields(ComponentFields<CanvasScaler>& fields);

    // Screen pixels per canvas unit on a screen of this size, times the player's UI scale. A UI scale
    // other than 1 rounds to whole screen pixels per unit (at least one), so pixel art stays sharp;
    // one above 1 stops at the largest whole number that keeps m_minCanvasSize on the screen, and
    // never goes below the scale of UI size 1.
    float ScaleFor(Vec2 screen, float uiScale = 1.0f) const;

private:
    float BaseScaleFor(Vec2 screen) const;
    // The largest whole scale at which the canvas keeps m_minCanvasSize (unbounded without one).
    float LargestFittingScale(Vec2 screen) const;
};

template <> struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::array<const char*, 2> kNames{"ConstantPixelSize", "ScaleWithScreenSize"};
};

} // namespace engine
