#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <array>

namespace engine {

class Canvas;

// The rectangle of a UI element, laid out inside its parent's rectangle by its canvas. The anchors
// (fractions of the parent's rectangle) give the area the element is attached to; sizeDelta is what
// the element's size adds to the anchors' span; anchoredPosition is where its pivot sits relative to
// the anchors' reference point. The layout writes the object's local position; moving the object
// directly (as the HUD does) moves anchoredPosition with it.
class RectTransform : public Component {
public:
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100.0f, 100.0f};

    static void DeclareFields(ComponentFields<RectTransform>& fields);

    // The rectangle in the object's own units, the pivot at the origin, as of the last layout.
    const Rect& LocalRect() const { return m_rect; }
    Vec2 Size() const { return {m_rect.width, m_rect.height}; }
    // Corners in world space: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> WorldCorners() const;
    // Corners in screen pixels, through the element's canvas; the world corners without one.
    std::array<Vec2, 4> ScreenCorners() const;
    Vec2 ScreenCenter() const;
    // A screen point in the element's own units (the pivot at the origin).
    Vec2 ScreenToLocal(Vec2 screen) const;
    Canvas* FindCanvas() const;

    // Lays the element out in its parent's rectangle (in the parent's units).
    void Layout(const Rect& parentRect);
    // The rectangle is set by its canvas instead (the canvas's own object).
    void SetRect(Vec2 size);

private:
    Rect m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
    Vec2 m_writtenPosition;
    bool m_laidOut = false;
};

// Whether a screen point lies inside a convex quad given by its corners in order.
bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point);

} // namespace engine
