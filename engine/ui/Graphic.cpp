/*
 * Supplies the rectangle lookup, tinted colour and pointer hit test that drawing UI elements
 * share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Color Graphic::DrawColor() const {
    // Channels multiply: two alphas of 0.5 give 0.25, and a white tint changes nothing.
    return {m_color.r * m_transitionColor.r, m_color.g * m_transitionColor.g, m_color.b * m_transitionColor.b,
            m_color.a * m_transitionColor.a};
}

bool Graphic::RaycastHit(Vec2 screen) const {
    const RectTransform* rect = GetRectTransform();
    return m_raycastTarget && IsActiveAndEnabled() && rect != nullptr &&
           QuadContains(rect->ScreenCorners(), screen);
}

} // namespace engine
