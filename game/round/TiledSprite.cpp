/*
 * Turns the object's transform into a world rectangle, clips it to the camera's view and converts
 * what is left into a range of columns and rows. For the tiles in that range SpriteAt picks a
 * sprite, and Draw adds four vertices and six indices to one list that goes to the device at the
 * end. The first sprite sets the tile size and the texture for the whole batch. Nothing is kept
 * between frames.
 */
#include "game/round/TiledSprite.h"

#include "engine/core/SceneObject.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace game {

void TiledSprite::DeclareFields(engine::ComponentFields<TiledSprite>& fields) {
    DeclareRendererFields(fields);
    fields.Field("m_sprites", &TiledSprite::m_sprites)
        .Field("m_size", &TiledSprite::m_size)
        .Field("m_color", &TiledSprite::m_color);
}

// The choice depends on column and row alone, so a tile keeps its sprite while the camera moves.
// An empty list must leave early, since the modulo would divide by zero.
const engine::Sprite* TiledSprite::SpriteAt(int x, int y) const {
    if (m_sprites.empty()) {
        return nullptr;
    }
    // A small integer hash: neighbouring tiles land on unrelated variants.
    auto hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    // The shifts bring high bits down into the low ones: with two sprites the modulo looks at the
    // lowest bit alone. Tile (0, 0) stays 0 throughout and takes the first sprite.
    hash ^= hash >> 13;
    hash *= 0x5bd1e995u;
    hash ^= hash >> 15;
    return m_sprites[hash % m_sprites.size()];
}

engine::Vec2 TiledSprite::WorldSize() const {
    // A mirrored object has a negative scale; the absolute value keeps the size positive.
    const engine::Vec3 scale = GetTransform().LossyScale();
    return {m_size.x * std::abs(scale.x), m_size.y * std::abs(scale.y)};
}

void TiledSprite::Draw(const engine::DrawContext& context) {
    const engine::Sprite* first = m_sprites.empty() ? nullptr : m_sprites.front();
    const engine::Vec2 size = WorldSize();
    if (first == nullptr || m_color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const engine::Vec2 tile = first->WorldSize();
    const engine::RenderDevice::Texture* texture = context.device.TextureOf(*first);
    if (texture == nullptr || tile.x <= 0.0f || tile.y <= 0.0f) {
        return;
    }
    const engine::Vec3 center = GetTransform().Position();
    const engine::Vec2 low = center.XY() - size * 0.5f;
    const engine::Vec2 high = low + size;
    // The columns and rows the view overlaps.
    engine::Vec2 viewLow = low;
    engine::Vec2 viewHigh = high;
    if (context.camera != nullptr) {
        const engine::Rect view = context.camera->ViewRect();
        viewLow = {std::max(low.x, view.x), std::max(low.y, view.y)};
        viewHigh = {std::min(high.x, view.x + view.width), std::min(high.y, view.y + view.height)};
        if (viewLow.x >= viewHigh.x || viewLow.y >= viewHigh.y) {
            return;
        }
    }
    // Floor and ceil take in tiles the view only partly covers. With low.x 0, tiles 2 wide and a
    // view from 3 to 7, the columns are 1, 2 and 3, spanning 2 to 8.
    const int firstColumn = static_cast<int>(std::floor((viewLow.x - low.x) / tile.x));
    const int lastColumn = static_cast<int>(std::ceil((viewHigh.x - low.x) / tile.x));
    const int firstRow = static_cast<int>(std::floor((viewLow.y - low.y) / tile.y));
    const int lastRow = static_cast<int>(std::ceil((viewHigh.y - low.y) / tile.y));

    const SDL_Color tint = engine::ToSdlColor(m_color);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int row = firstRow; row < lastRow; ++row) {
        for (int column = firstColumn; column < lastColumn; ++column) {
            const engine::Sprite* sprite = SpriteAt(column, row);
            // The batch is drawn with the first sprite's texture, so a sprite of another image is
            // left out.
            if (sprite == nullptr || sprite->image != first->image) {
                continue;
            }
            const engine::Vec2 tileLow{low.x + static_cast<float>(column) * tile.x,
                                       low.y + static_cast<float>(row) * tile.y};
            // A rectangle 5 wide with tiles 2 wide ends in a column from 4 to 5, which keeps 0.5
            // of its sprite.
            const engine::Vec2 tileHigh{std::min(tileLow.x + tile.x, high.x),
                                        std::min(tileLow.y + tile.y, high.y)};
            // The part of the sprite a cut tile keeps, from its bottom-left.
            const engine::Vec2 kept{(tileHigh.x - tileLow.x) / tile.x, (tileHigh.y - tileLow.y) / tile.y};
            const engine::Vec2 corners[4] = {
                tileLow, {tileHigh.x, tileLow.y}, tileHigh, {tileLow.x, tileHigh.y}};
            const engine::Vec2 fractions[4] = {{0, 0}, {kept.x, 0}, kept, {0, kept.y}};
            const auto base = static_cast<int>(vertices.size());
            for (int i = 0; i < 4; ++i) {
                const engine::Vec2 device = context.WorldToDevice(engine::Vec3{corners[i], center.z});
                vertices.push_back({{device.x, device.y},
                                    tint,
                                    engine::RenderDevice::SpriteUv(*sprite, *texture, fractions[i])});
            }
            // Two triangles share the diagonal from bottom-left to top-right; base shifts them
            // past the earlier tiles' vertices.
            for (const int corner : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(base + corner);
            }
        }
    }
    context.device.DrawTriangles(texture->texture, vertices, indices);
}

} // namespace game
