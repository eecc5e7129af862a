#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <array>

namespace engine {

class RectTransform;
struct Rect;

// Keeps a UI element at the proportions m_aspectRatio (width / height): its height follows its width,
// its width follows its height, or it fits inside or covers (envelopes) its parent's rectangle, centred.
// A picture that must fill the screen without being stretched envelopes its parent. m_maxSize (when
// not zero) caps a fitted element, so that a picture drawn for one size only ever shrinks to fit.
class ProportionFitter : public Component {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode m_aspectMode = AspectMode::None;
    float m_aspectRatio = 1.0f;
    Vec2 m_maxSize;

    static void DeclareFields(ComponentFields<ProportionFitter>& fields);

    // Sets the element's anchors and size for its parent's rectangle; the canvas calls it before it lays
    // the element out.
    void Fit(RectTransform& rect, const Rect& parentRect) const;
};

template <> struct EnumNames<ProportionFitter::AspectMode> {
    static constexpr std::array<const char*, 5> kNames{"None", "WidthControlsHeight", "HeightControlsWidth",
                                                       "FitInParent", "EnvelopeParent"};
};

} // namespace engine
