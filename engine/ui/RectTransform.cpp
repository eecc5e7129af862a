/*
 * Turns anchors, pivot and size delta into a local rectangle and a transform position, and maps
 * that rectangle to world and screen space. Layout runs from the parent's rectangle downwards, so
 * the parent's must be current first. The corner and point conversions read the rectangle stored
 * by the last Layout or SetRect and go through the nearest canvas. The last written position is
 * kept, so that the next layout can tell an outside move from its own result.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::DeclareFields(ComponentFields<RectTransform>& fields) {
    fields.Field("m_anchorMin", &RectTransform::m_anchorMin)
        .Field("m_anchorMax", &RectTransform::m_anchorMax)
        .Field("m_pivot", &RectTransform::m_pivot)
        .Field("m_anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("m_sizeDelta", &RectTransform::m_sizeDelta);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Transform& transform = GetTransform();
    const Rect& r = m_rect;
    return {transform.TransformPoint({r.x, r.y, 0}), transform.TransformPoint({r.x + r.width, r.y, 0}),
            transform.TransformPoint({r.x + r.width, r.y + r.height, 0}),
            transform.TransformPoint({r.x, r.y + r.height, 0})};
}

Canvas* RectTransform::FindCanvas() const {
    // The search starts at the element's own object and climbs through the parents, so the nearest
    // canvas wins.
    for (const SceneObject* current = &GetObject(); current != nullptr;) {
        if (Canvas* canvas = current->GetComponent<Canvas>()) {
            return canvas;
        }
        const Transform* parent = current->GetTransform().Parent();
        current = parent != nullptr ? &parent->GetObject() : nullptr;
    }
    return nullptr;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    const std::array<Vec3, 4> world = WorldCorners();
    const Canvas* canvas = FindCanvas();
    std::array<Vec2, 4> screen;
    for (size_t i = 0; i < 4; ++i) {
        screen[i] = canvas != nullptr ? canvas->WorldToScreen(world[i]) : world[i].XY();
    }
    return screen;
}

Vec2 RectTransform::ScreenCenter() const {
    const auto corners = ScreenCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the centre even when the element is
    // rotated.
    return (corners[0] + corners[2]) * 0.5f;
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    const Canvas* canvas = FindCanvas();
    // Without a canvas the screen point is taken as a world point at depth 0, matching the
    // fallback in ScreenCorners.
    const Vec3 world = canvas != nullptr ? canvas->ScreenToWorld(screen) : Vec3{screen, 0.0f};
    return GetTransform().InverseTransformPoint(world).XY();
}

void RectTransform::Layout(const Rect& parentRect) {
    const Vec2 parentMin{parentRect.x, parentRect.y};
    const Vec2 parentSize{parentRect.width, parentRect.height};
    const Vec2 anchorLow{parentMin.x + parentSize.x * m_anchorMin.x,
                         parentMin.y + parentSize.y * m_anchorMin.y};
    const Vec2 anchorHigh{parentMin.x + parentSize.x * m_anchorMax.x,
                          parentMin.y + parentSize.y * m_anchorMax.y};
    // A parent 400 wide starting at -200, with anchors 0.25 and 0.75, gives a span from -100 to
    // 100. A size delta of -20 makes the width 180, and a centred pivot puts the left edge at -90.
    const Vec2 size = anchorHigh - anchorLow + m_sizeDelta;
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};

    Transform& transform = GetTransform();
    const Vec3 local = transform.LocalPosition();
    // Before the first layout the transform's position is not a layout result, so it is
    // overwritten rather than counted as a move. Later, a shift from 0 to 30 adds 30 to the
    // anchored position, and the pivot lands on 30 again if the anchors have not changed.
    if (m_laidOut && local.XY() != m_writtenPosition) {
        // Someone moved the element since the last layout: keep it where they put it.
        m_anchoredPosition += local.XY() - m_writtenPosition;
    }
    const Vec2 span = anchorHigh - anchorLow;
    const Vec2 pivotAt{anchorLow.x + span.x * m_pivot.x + m_anchoredPosition.x,
                       anchorLow.y + span.y * m_pivot.y + m_anchoredPosition.y};
    // The transform is written only when the position differs, and its depth is kept.
    if (pivotAt != local.XY()) {
        transform.SetLocalPosition({pivotAt, local.z});
    }
    m_writtenPosition = pivotAt;
    m_laidOut = true;
}

void RectTransform::SetRect(Vec2 size) {
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    // The present position becomes the baseline, so a later Layout counts only moves made after
    // this call.
    m_writtenPosition = GetTransform().LocalPosition().XY();
    m_laidOut = true;
}

bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 point) {
    bool anyPositive = false;
    bool anyNegative = false;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = quad[i];
        const Vec2 b = quad[(i + 1) % 4];
        // The sign tells which side of the edge the point is on. For the unit square, the point
        // (2, 0.5) gives 0.5 at the bottom edge and -1 at the right edge: mixed signs, so it is
        // outside.
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        anyPositive |= cross > 0.0f;
        anyNegative |= cross < 0.0f;
    }
    // Testing for mixed signs accepts corners in either turning direction, so a mirrored element
    // works too. A zero counts for neither side, which makes the border part of the quad.
    return !(anyPositive && anyNegative);
}

} // namespace engine
