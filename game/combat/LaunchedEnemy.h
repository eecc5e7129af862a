#pragma once

#include "engine/core/Ref.h"
#include "game/combat/Projectile.h"

namespace engine {
class SpriteMask;
class SpriteRenderer;
struct Sprite;
} // namespace engine

namespace game {

// The body of an entity killed by a launching hit, thrown off as a projectile along the hit. It takes
// the victim's look (sprite and mirroring) and flashes white over the body's shape for a moment: a
// white overlay shown only inside a mask of the same sprite. Flight, hits and walls are the
// projectile's.
class LaunchedEnemy : public Projectile {
public:
    static constexpr float kFlashTime = 0.1f;

    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    engine::Ref<engine::SpriteMask> m_spriteMask;
    engine::Ref<engine::SpriteRenderer> m_hitMask;
    float m_hitMaskTimer = 0.0f;

    static void DeclareFields(engine::ComponentFields<LaunchedEnemy>& fields);

    void Update() override;

    // Shows sprite, mirrored when flipX, and starts the white flash.
    void Setup(const engine::Sprite* sprite, bool flipX);
};

} // namespace game
