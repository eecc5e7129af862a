#pragma once

#include "engine/data/Declarations.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace game {

// Arena floors and walls: sprites laid edge to edge over a rectangle centred on the object, m_size times
// the object's scale (so a wall's scale sizes its collider and its art alike; the tiles keep their size),
// axis-aligned, the tiles at the right and top edges cut to fit. With several sprites each tile takes one
// of them, chosen by its place, so a floor of a few variants looks the same every run without a visible
// pattern. Only the tiles the camera sees are drawn, in one batch (the sprites must share one atlas
// image).
class TiledSprite : public engine::Renderer2D {
public:
    std::vector<const engine::Sprite*> m_sprites;
    engine::Vec2 m_size{1.0f, 1.0f};
    engine::Color m_color = engine::Color::White();

    static void DeclareFields(engine::ComponentFields<TiledSprite>& fields);

    void Draw(const engine::DrawContext& context) override;

private:
    // The sprite of the tile in column x and row y from the bottom-left.
    const engine::Sprite* SpriteAt(int x, int y) const;
    // The covered rectangle's size in world units.
    engine::Vec2 WorldSize() const;
};

} // namespace game
