/*
 * Dresses a projectile as the body it stands for and times a short flash over it. Setup copies the
 * look to the renderer and the mask, turns the overlay white and starts the timer; Update clears
 * the overlay when the time is up. Each of the three parts may be absent and is then skipped.
 */
#include "game/combat/LaunchedEnemy.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void LaunchedEnemy::DeclareFields(engine::ComponentFields<LaunchedEnemy>& fields) {
    fields.Field("m_spriteRenderer", &LaunchedEnemy::m_spriteRenderer)
        .Field("m_spriteMask", &LaunchedEnemy::m_spriteMask)
        .Field("m_hitMask", &LaunchedEnemy::m_hitMask);
}

void LaunchedEnemy::Setup(const engine::Sprite* sprite, bool flipX) {
    if (engine::SpriteRenderer* renderer = m_spriteRenderer.Get()) {
        renderer->m_sprite = sprite;
        renderer->m_flipX = flipX;
    }
    if (engine::SpriteMask* mask = m_spriteMask.Get()) {
        // The mask has no flip of its own: mirror its object instead.
        mask->m_sprite = sprite;
        // Set in both cases, so a reused body does not keep the mirroring of its last victim.
        mask->GetTransform().SetLocalScale({flipX ? -1.0f : 1.0f, 1.0f, 1.0f});
    }
    m_hitMaskTimer = kFlashTime;
    if (engine::SpriteRenderer* overlay = m_hitMask.Get()) {
        overlay->m_color = engine::Color::White();
    }
}

void LaunchedEnemy::Update() {
    if (m_hitMaskTimer > 0.0f) {
        m_hitMaskTimer -= GetWorld().GetTime().DeltaTime();
        // With frames of 0.04 s the 0.1 s flash ends on the third: 0.06, 0.02, -0.02.
        if (m_hitMaskTimer <= 0.0f) {
            if (engine::SpriteRenderer* overlay = m_hitMask.Get()) {
                overlay->m_color = engine::Color::Clear();
            }
        }
    }
}

} // namespace game
