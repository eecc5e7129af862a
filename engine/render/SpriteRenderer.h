#pragma once

#include "engine/data/Declarations.h"
#include "engine/render/AnimationTarget.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

#include <array>
#include <optional>

namespace engine {

// Draws a sprite at its object's pose: sized by the sprite's pixels per unit, placed by its pivot,
// tinted by m_color, optionally mirrored about the object's origin. A masked sprite shows only inside
// (or outside) the sprite masks its camera sees.
class SpriteRenderer : public Renderer2D, public AnimationTarget {
public:
    enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

    const Sprite* m_sprite = nullptr;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    MaskInteraction m_maskInteraction = MaskInteraction::None;
    // Set from code: the sprite is drawn in this one colour (its brightness kept) instead of its own
    // colours and m_color's; m_color's alpha still fades it.
    std::optional<Color> m_monochromeTint;

    static void DeclareFields(ComponentFields<SpriteRenderer>& fields);

    // The sprite's corners in world space: bottom-left, bottom-right, top-right, top-left of the image.
    std::array<Vec3, 4> WorldCorners() const;

    void Draw(const DrawContext& context) override;
    void SetAnimatedSprite(const Sprite* sprite) override { m_sprite = sprite; }
    void SetAnimatedColor(Color color) override { m_color = color; }

private:
    void DrawSelf(const DrawContext& context, const std::array<Vec2, 4>& corners);
};

template <> struct EnumNames<SpriteRenderer::MaskInteraction> {
    static constexpr std::array<const char*, 3> kNames{"None", "VisibleInsideMask", "VisibleOutsideMask"};
};

} // namespace engine
