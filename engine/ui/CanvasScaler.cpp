#include "engine/ui/CanvasScaler.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void CanvasScaler::DeclareFields(ComponentFields<CanvasScaler>& fields) {
    fields.Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode)
        .Field("m_scaleFactor", &CanvasScaler::m_scaleFactor)
        .Field("m_referenceResolution", &CanvasScaler::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight)
        .Field("m_minCanvasSize", &CanvasScaler::m_minCanvasSize);
}

float CanvasScaler::ScaleFor(Vec2 screen, float uiScale) const {
    const float scale = BaseScaleFor(screen);
    if (uiScale == 1.0f || !(uiScale > 0.0f)) {
        return scale;
    }
    const float asked = std::max(1.0f, std::round(scale * uiScale));
    if (asked <= scale) {
        return asked;
    }
    return std::max(scale, std::min(asked, LargestFittingScale(screen)));
}

float CanvasScaler::LargestFittingScale(Vec2 screen) const {
    if (m_minCanvasSize.x <= 0.0f || m_minCanvasSize.y <= 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return std::floor(std::min(screen.x / m_minCanvasSize.x, screen.y / m_minCanvasSize.y));
}

float CanvasScaler::BaseScaleFor(Vec2 screen) const {
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize) {
        return std::max(m_scaleFactor, 0.0001f);
    }
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f) {
        return 1.0f;
    }
    // Matched in log space, so that a screen twice as wide and half as high comes out even.
    const float widthLog = std::log2(screen.x / m_referenceResolution.x);
    const float heightLog = std::log2(screen.y / m_referenceResolution.y);
    const float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    const float matched = std::exp2(widthLog + (heightLog - widthLog) * match);
    // A screen of another shape than the reference (a portrait one matched to its height) would
    // otherwise leave the canvas too narrow for its screens.
    if (m_minCanvasSize.x > 0.0f && m_minCanvasSize.y > 0.0f) {
        return std::min({matched, screen.x / m_minCanvasSize.x, screen.y / m_minCanvasSize.y});
    }
    return matched;
}

} // namespace engine
