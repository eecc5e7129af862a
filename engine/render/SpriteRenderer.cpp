/*
 * Draws a sprite as a quad of four transformed corners, either directly or clipped by sprite
 * masks. Draw converts WorldCorners to device space and, when masking applies, gives the device a
 * pixel area, a cutoff and two callbacks: one draws the masks, the other the sprite. Both paths
 * end in DrawSelf, which chooses between the normal colour and the single-colour tint.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteRenderer::DeclareFields(ComponentFields<SpriteRenderer>& fields) {
    DeclareRendererFields(fields);
    fields.Field("m_sprite", &SpriteRenderer::m_sprite)
        .Field("m_color", &SpriteRenderer::m_color)
        .Field("m_flipX", &SpriteRenderer::m_flipX)
        .Field("m_flipY", &SpriteRenderer::m_flipY)
        .Field("m_maskInteraction", &SpriteRenderer::m_maskInteraction);
}

std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
    if (m_sprite == nullptr) {
        // Without a sprite the four corners are all zero, not the object's position.
        return {};
    }
    const Vec2 size = m_sprite->WorldSize();
    const float left = -m_sprite->pivot.x * size.x;
    const float bottom = -m_sprite->pivot.y * size.y;
    const float sx = m_flipX ? -1.0f : 1.0f;
    const float sy = m_flipY ? -1.0f : 1.0f;
    // The flip comes after the pivot offset, so it mirrors about the origin: a sprite spanning x
    // from -0.25 to 0.75 then runs from 0.25 to -0.75. The corners keep their order, which is what
    // mirrors the picture.
    auto corner = [&](float x, float y) { return GetTransform().TransformPoint({x * sx, y * sy, 0.0f}); };
    return {corner(left, bottom), corner(left + size.x, bottom), corner(left + size.x, bottom + size.y),
            corner(left, bottom + size.y)};
}

void SpriteRenderer::Draw(const DrawContext& context) {
    if (m_sprite == nullptr || m_color.a <= 0.0f) {
        return;
    }
    const std::array<Vec2, 4> corners = context.WorldToDevice(WorldCorners());
    // Masks are chosen by camera, so without one the sprite is drawn unmasked.
    if (m_maskInteraction == MaskInteraction::None || context.camera == nullptr) {
        DrawSelf(context, corners);
        return;
    }
    const RenderSystem* render = GetWorld().GetSystem<RenderSystem>();
    const std::vector<SpriteMask*> masks =
        render != nullptr ? render->MasksSeenBy(*context.camera) : std::vector<SpriteMask*>{};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Rounded outwards so that partly covered pixels stay in the area: x from 10.3 to 20.2 becomes
    // start 10 and width 11.
    const int x0 = static_cast<int>(std::floor(minX));
    const int y0 = static_cast<int>(std::floor(minY));
    const SDL_Rect area{x0, y0, static_cast<int>(std::ceil(maxX)) - x0,
                        static_cast<int>(std::ceil(maxY)) - y0};
    // The masks share one cutoff, and the lowest wins: 0.2 and 0.5 give 0.2 for both. With no
    // masks it stays 1.
    float cutoff = 1.0f;
    for (const SpriteMask* mask : masks) {
        cutoff = std::min(cutoff, mask->m_alphaCutoff);
    }
    // The callbacks capture locals by reference, so they may run only during this call.
    context.device.DrawMasked(
        area, m_maskInteraction == MaskInteraction::VisibleInsideMask, cutoff,
        [&] {
            for (SpriteMask* mask : masks) {
                mask->DrawCoverage(context);
            }
        },
        [&] { DrawSelf(context, corners); });
}

void SpriteRenderer::DrawSelf(const DrawContext& context, const std::array<Vec2, 4>& corners) {
    if (m_monochromeTint) {
        // A copy, so that fading does not build up in the stored tint: tint alpha 0.8 with m_color
        // alpha 0.5 draws at 0.4.
        Color tint = *m_monochromeTint;
        tint.a *= m_color.a;
        context.device.DrawSprite(*m_sprite, corners, tint, true);
        return;
    }
    context.device.DrawSprite(*m_sprite, corners, m_color);
}

} // namespace engine
