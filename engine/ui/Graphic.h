#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

namespace engine {

class RectTransform;
struct DrawContext;

// Base of the UI elements that draw (images, texts): a colour, whether pointer events may hit it, and
// the tint a selectable's transition lays over it. It draws over its RectTransform's rectangle, in
// the order of the canvas's hierarchy (parents before children, siblings in order).
class Graphic : public Component {
public:
    Color m_color = Color::White();
    bool m_raycastTarget = true;

    template <class T> static void DeclareGraphicFields(ComponentFields<T>& fields) {
        fields.Field("m_color", &Graphic::m_color).Field("m_raycastTarget", &Graphic::m_raycastTarget);
    }

    RectTransform* GetRectTransform() const;
    void SetTransitionColor(Color tint) { m_transitionColor = tint; }
    Color TransitionColor() const { return m_transitionColor; }
    // m_color tinted by the transition.
    Color DrawColor() const;
    // Whether a pointer at this screen point hits the element.
    bool RaycastHit(Vec2 screen) const;

    virtual void DrawGraphic(const DrawContext& context) = 0;

private:
    Color m_transitionColor = Color::White();
};

} // namespace engine
