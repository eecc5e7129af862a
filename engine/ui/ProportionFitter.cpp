/*
 * Rewrites a rectangle's anchors and size delta so that its width divided by its height equals a
 * set ratio. It computes no final rectangle itself: RectTransform::Layout reads the values
 * afterwards, so a fit has an effect only when a layout follows it. Nothing is remembered between
 * calls.
 */
#include "engine/ui/ProportionFitter.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void ProportionFitter::DeclareFields(ComponentFields<ProportionFitter>& fields) {
    fields.Field("m_aspectMode", &ProportionFitter::m_aspectMode)
        .Field("m_aspectRatio", &ProportionFitter::m_aspectRatio)
        .Field("m_maxSize", &ProportionFitter::m_maxSize);
}

void ProportionFitter::Fit(RectTransform& rect, const Rect& parentRect) const {
    // The ratio is a divisor below, so zero or less leaves the element as it was.
    if (m_aspectRatio <= 0.0f || !IsActiveAndEnabled()) {
        return;
    }
    const float parentWidth = parentRect.width;
    const float parentHeight = parentRect.height;
    switch (m_aspectMode) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight: {
        const float width = parentWidth * (rect.m_anchorMax.x - rect.m_anchorMin.x) + rect.m_sizeDelta.x;
        // With the vertical anchors together the span is zero, so the size delta is the whole
        // height. A width of 360 at ratio 2 gives 180.
        rect.m_anchorMax.y = rect.m_anchorMin.y;
        rect.m_sizeDelta.y = width / m_aspectRatio;
        return;
    }
    case AspectMode::HeightControlsWidth: {
        const float height = parentHeight * (rect.m_anchorMax.y - rect.m_anchorMin.y) + rect.m_sizeDelta.y;
        rect.m_anchorMax.x = rect.m_anchorMin.x;
        rect.m_sizeDelta.x = height * m_aspectRatio;
        return;
    }
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        if (parentHeight <= 0.0f) {
            return;
        }
        const bool parentWider = parentWidth / parentHeight > m_aspectRatio;
        // In a 1600 by 900 parent at ratio 1, fitting goes by height (900 by 900) and enveloping
        // by width (1600 by 1600).
        const bool byHeight = (m_aspectMode == AspectMode::FitInParent) == parentWider;
        Vec2 size = byHeight ? Vec2{parentHeight * m_aspectRatio, parentHeight}
                             : Vec2{parentWidth, parentWidth / m_aspectRatio};
        if (m_maxSize.x > 0.0f && m_maxSize.y > 0.0f) {
            // One factor for both axes keeps the ratio, and the 1 stops a small element from
            // growing.
            const float shrink = std::min({1.0f, m_maxSize.x / size.x, m_maxSize.y / size.y});
            size = size * shrink;
        }
        rect.m_anchorMin = {0.5f, 0.5f};
        rect.m_anchorMax = {0.5f, 0.5f};
        rect.m_anchoredPosition = {};
        rect.m_sizeDelta = size;
        return;
    }
    }
}

} // namespace engine
