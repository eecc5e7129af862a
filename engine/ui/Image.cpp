/*
 * Draws a rectangle of flat colour or a sprite, whole, cut into nine parts, or partly filled.
 * DrawGraphic settles colour, texture and area first, then takes one of three paths. The plain and
 * sliced paths send quads straight to the device, while the filled path turns the outline from
 * FillOutline into triangles drawn in one call at the end. Outlines are fractions of the area,
 * which serve both as positions and as places in the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292f;

// Where a ray from the centre at this angle leaves the unit square (0..1).
Vec2 SquareEdgeAt(float degrees) {
    const Vec2 direction{std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
    // Dividing by the larger component stretches the direction until it touches a side: 0 degrees
    // gives (1, 0.5) and 45 degrees gives (1, 1). For a unit direction that component is at least
    // about 0.7, so the division is never by zero.
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    return {0.5f + 0.5f * direction.x / reach, 0.5f + 0.5f * direction.y / reach};
}
} // namespace

void Image::DeclareFields(ComponentFields<Image>& fields) {
    DeclareGraphicFields(fields);
    fields.Field("m_sprite", &Image::m_sprite)
        .Field("m_type", &Image::m_type)
        .Field("m_preserveAspect", &Image::m_preserveAspect)
        .Field("m_fillMethod", &Image::m_fillMethod)
        .Field("m_fillAmount", &Image::m_fillAmount)
        .Field("m_fillClockwise", &Image::m_fillClockwise)
        .Field("m_fillOrigin", &Image::m_fillOrigin)
        .Field("m_sliceBorder", &Image::m_sliceBorder)
        .Field("m_slicePixelSize", &Image::m_slicePixelSize);
}

// Returns the points in an order that can be drawn as a fan around the first one, or nothing for
// an amount of 0 or less. For the straight fills, origin 1 starts from the high edge: a horizontal
// amount of 0.3 then covers 0.7 to 1, and with another origin 0 to 0.3.
std::vector<Vec2> Image::FillOutline() const {
    const float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) {
        return {};
    }
    switch (m_fillMethod) {
    case FillMethod::Horizontal:
        if (m_fillOrigin == 1) {
            return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
        }
        return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
    case FillMethod::Vertical:
        if (m_fillOrigin == 1) {
            return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
        }
        return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
    case FillMethod::Radial360: {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // Origins 0 to 3 start at the middle of the low-y, high-x, high-y and low-x side; values
        // outside that range are clamped to the nearest.
        const float start = kStart[std::clamp(m_fillOrigin, 0, 3)];
        const float sweep = (m_fillClockwise ? -360.0f : 360.0f) * amount;
        std::vector<Vec2> fan{{0.5f, 0.5f}, SquareEdgeAt(start)};
        // Points at every corner the sweep passes keep the outline on the square's edges.
        const float step = m_fillClockwise ? -90.0f : 90.0f;
        // Corners lie at 45 degrees plus multiples of 90, and this finds the first one past the
        // start in the sweep's direction. From -90 that is -45 counterclockwise and -135
        // clockwise.
        float corner = 45.0f + 90.0f * (m_fillClockwise ? std::floor((start - 45.0f) / 90.0f)
                                                        : std::ceil((start - 45.0f) / 90.0f));
        if (corner == start) {
            corner += step;
        }
        // The comparison is strict because the end point is added after the loop, so an end
        // exactly on a corner is not added twice. Half a counterclockwise turn from -90 passes -45
        // and 45 and ends at 90, which makes five points with the centre and the start.
        while (m_fillClockwise ? corner > start + sweep : corner < start + sweep) {
            fan.push_back(SquareEdgeAt(corner));
            corner += step;
        }
        fan.push_back(SquareEdgeAt(start + sweep));
        return fan;
    }
    }
    return {};
}

void Image::DrawGraphic(const DrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    const Color color = DrawColor();
    if (rect == nullptr || color.a <= 0.0f) {
        return;
    }
    const Sprite* sprite = ShownSprite();
    const RenderDevice::Texture* texture = sprite != nullptr ? context.device.TextureOf(*sprite) : nullptr;
    // A sprite whose texture is not available draws nothing, whereas an image with no sprite at
    // all goes on and draws its plain colour.
    if (sprite != nullptr && texture == nullptr) {
        return;
    }
    Rect area = rect->LocalRect();
    if (m_preserveAspect && sprite != nullptr && sprite->height > 0 && area.height > 0.0f) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // Shrinks the side that is too long and centres the result. A 200 by 100 sprite in a 300
        // by 100 area has aspect 2 against 3, so the width becomes 200 and x moves by 50.
        if (area.width / area.height > aspect) {
            const float width = area.height * aspect;
            area.x += (area.width - width) * 0.5f;
            area.width = width;
        } else {
            const float height = area.width / aspect;
            area.y += (area.height - height) * 0.5f;
            area.height = height;
        }
    }
    const Transform& transform = GetTransform();
    const SDL_Color tint = ToSdlColor(color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // A vertex at a point of the area given in local units, textured at a fraction of the sprite.
    auto vertex = [&](Vec2 local, Vec2 fraction) {
        const Vec2 at = context.WorldToDevice(transform.TransformPoint({local, 0.0f}));
        const SDL_FPoint uv =
            texture != nullptr ? RenderDevice::SpriteUv(*sprite, *texture, fraction) : SDL_FPoint{0, 0};
        vertices.push_back({{at.x, at.y}, tint, uv});
        return static_cast<int>(vertices.size()) - 1;
    };
    auto quad = [&](Vec2 low, Vec2 high, Vec2 uvLow, Vec2 uvHigh) {
        auto at = [&](Vec2 local) { return context.WorldToDevice(transform.TransformPoint({local, 0.0f})); };
        const std::array<Vec2, 4> corners{at(low), at({high.x, low.y}), at(high), at({low.x, high.y})};
        if (sprite != nullptr) {
            context.device.DrawSpriteRegion(*sprite, uvLow, uvHigh, corners, color);
        } else {
            context.device.FillQuad(corners, color);
        }
    };
    const Vec2 low{area.x, area.y};
    const Vec2 size{area.width, area.height};
    if (m_type == Type::Sliced && sprite != nullptr && m_sliceBorder > 0) {
        const float border = static_cast<float>(m_sliceBorder);
        // Each border takes at most half the area, so opposite borders cannot overlap. A border of
        // 8 at pixel size 2 wants 16 units, but in an area 20 wide it gets 10 and the middle
        // column has no width.
        const float bx = std::min(border * m_slicePixelSize, size.x * 0.5f);
        const float by = std::min(border * m_slicePixelSize, size.y * 0.5f);
        // The same border as a fraction of the sprite: 8 on a sprite 32 wide gives 0.25, so the
        // columns are cut at 0, 0.25, 0.75 and 1.
        const float ux = std::min(border / static_cast<float>(sprite->width), 0.5f);
        const float uy = std::min(border / static_cast<float>(sprite->height), 0.5f);
        const float xs[4] = {low.x, low.x + bx, low.x + size.x - bx, low.x + size.x};
        const float ys[4] = {low.y, low.y + by, low.y + size.y - by, low.y + size.y};
        const float us[4] = {0.0f, ux, 1.0f - ux, 1.0f};
        const float vs[4] = {0.0f, uy, 1.0f - uy, 1.0f};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                quad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                     {us[column + 1], vs[row + 1]});
            }
        }
    } else if (m_type == Type::Filled) {
        const std::vector<Vec2> outline = FillOutline();
        for (const Vec2& fraction : outline) {
            vertex({low.x + fraction.x * size.x, low.y + fraction.y * size.y}, fraction);
        }
        // Vertices were added in outline order, so outline positions serve as indices. Four points
        // give the triangles 0, 1, 2 and 0, 2, 3; an empty outline gives none, and the draw call
        // below is skipped.
        for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i) {
            indices.insert(indices.end(), {0, i, i + 1});
        }
    } else {
        // Sliced images without a sprite or a border end up here too.
        quad(low, low + size, {0, 0}, {1, 1});
    }
    if (!indices.empty()) {
        context.device.DrawTriangles(texture != nullptr ? texture->texture : nullptr, vertices, indices);
    }
}

} // namespace engine
