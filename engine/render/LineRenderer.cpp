/*
 * Builds a line as one batch of coloured triangles in device pixels. Draw takes the stored points
 * pair by pair, converts them through the object's transform (when they are local) and the draw
 * context, and widens each segment into a quad of its own. The setters only edit the stored
 * points, so a change shows at the next Draw.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace engine {

void LineRenderer::DeclareFields(ComponentFields<LineRenderer>& fields) {
    DeclareRendererFields(fields);
    fields.Field("m_positions", &LineRenderer::m_positions)
        .Field("m_startWidth", &LineRenderer::m_startWidth)
        .Field("m_endWidth", &LineRenderer::m_endWidth)
        .Field("m_startColor", &LineRenderer::m_startColor)
        .Field("m_endColor", &LineRenderer::m_endColor)
        .Field("m_useWorldSpace", &LineRenderer::m_useWorldSpace)
        .Field("m_loop", &LineRenderer::m_loop);
}

// A negative count empties the line; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<size_t>(std::max(count, 0)));
}

// An index outside the current points is ignored, so the count has to be set first.
void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount()) {
        m_positions[static_cast<size_t>(index)] = position;
    }
}

void LineRenderer::Draw(const DrawContext& context) {
    // Works on a copy, so that closing the loop does not add a point to m_positions.
    std::vector<Vec3> points = m_positions;
    if (m_loop && points.size() > 2) {
        points.push_back(points.front());
    }
    if (points.size() < 2) {
        return;
    }
    // Widths are in world units; without a camera a world unit is one pixel.
    const float pixelsPerUnit = context.camera != nullptr ? context.camera->PixelsPerUnit() : 1.0f;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const size_t last = points.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const Vec3 a3 = m_useWorldSpace ? points[i] : GetTransform().TransformPoint(points[i]);
        const Vec3 b3 = m_useWorldSpace ? points[i + 1] : GetTransform().TransformPoint(points[i + 1]);
        const Vec2 a = context.WorldToDevice(a3);
        const Vec2 b = context.WorldToDevice(b3);
        const Vec2 along = (b - a).Normalized();
        // Two points on the same pixel position have no direction to widen across, so the segment
        // is left out.
        if (along == Vec2{}) {
            continue;
        }
        const Vec2 normal{-along.y, along.x};
        // Progress counts points, not distance: four points give 0, 1/3, 2/3 and 1 however far
        // apart they lie.
        const float ta = static_cast<float>(i) / static_cast<float>(last);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(last);
        // Half the width goes to each side: 0.1 units at 100 pixels per unit is 5 pixels either
        // way.
        const float wa = (m_startWidth + (m_endWidth - m_startWidth) * ta) * pixelsPerUnit * 0.5f;
        const float wb = (m_startWidth + (m_endWidth - m_startWidth) * tb) * pixelsPerUnit * 0.5f;
        const SDL_Color ca = ToSdlColor(Color::Lerp(m_startColor, m_endColor, ta));
        const SDL_Color cb = ToSdlColor(Color::Lerp(m_startColor, m_endColor, tb));
        const int base = static_cast<int>(vertices.size());
        auto add = [&](Vec2 p, SDL_Color c) { vertices.push_back({{p.x, p.y}, c, {0, 0}}); };
        add(a + normal * wa, ca);
        add(b + normal * wb, cb);
        add(b - normal * wb, cb);
        add(a - normal * wa, ca);
        for (int index : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(base + index);
        }
    }
    context.device.DrawTriangles(nullptr, vertices, indices);
}

} // namespace engine
