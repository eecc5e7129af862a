/*
 * Offers a sprite's shape as a mask while the component is enabled. OnEnable and OnDisable add it
 * to and remove it from the render system, from which SpriteRenderer::Draw gets the masks its
 * camera sees before calling DrawCoverage on them. The alpha cutoff is not applied here: the
 * masked renderer reads it and hands it to the device.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void SpriteMask::DeclareFields(ComponentFields<SpriteMask>& fields) {
    fields.Field("m_sprite", &SpriteMask::m_sprite).Field("m_alphaCutoff", &SpriteMask::m_alphaCutoff);
}

void SpriteMask::DrawCoverage(const DrawContext& context) const {
    if (m_sprite == nullptr) {
        return;
    }
    const Vec2 size = m_sprite->WorldSize();
    // The object's origin lies at the pivot: a sprite of 2 x 1 units with pivot (0.5, 0) spans x
    // from -1 to 1 and y from 0 to 1.
    const float left = -m_sprite->pivot.x * size.x;
    const float bottom = -m_sprite->pivot.y * size.y;
    const Transform& transform = GetTransform();
    // Same corner order as SpriteRenderer::WorldCorners, starting at the bottom-left.
    const std::array<Vec3, 4> corners{transform.TransformPoint({left, bottom, 0}),
                                      transform.TransformPoint({left + size.x, bottom, 0}),
                                      transform.TransformPoint({left + size.x, bottom + size.y, 0}),
                                      transform.TransformPoint({left, bottom + size.y, 0})};
    context.device.DrawSprite(*m_sprite, context.WorldToDevice(corners), Color::White());
}

void SpriteMask::OnEnable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->AddMask(*this);
    }
}

void SpriteMask::OnDisable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->RemoveMask(*this);
    }
}

} // namespace engine
