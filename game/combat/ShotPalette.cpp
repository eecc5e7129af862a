/*
 * Tints shots by layer while the m_shotPalette setting is 1. The palette is a list of layer names
 * with colours, and Check reports an empty list, unknown layers and repeated ones. Recolour finds
 * the palette through the world's game manager and passes the shot to Apply, which clears the old
 * tint before looking for a new one.
 */
#include "game/combat/ShotPalette.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DecodeContext.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameSettings.h"

#include <set>

namespace game {

void ShotPalette::ShotPaletteEntry::Declare(engine::RecordFields<ShotPaletteEntry>& fields) {
    fields.Field("m_layer", &ShotPaletteEntry::m_layer).Field("m_color", &ShotPaletteEntry::m_color);
}

void ShotPalette::Declare(engine::RecordFields<ShotPalette>& fields) {
    fields.Field("data", &ShotPalette::data);
}

void ShotPalette::Check(const ShotPalette& palette, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    if (palette.data.empty()) {
        context.Fail("needs a colour for each side of a shot (PlayerProjectile, EnemyProjectile...); the "
                     "colour-blind-safe palette setting would change nothing");
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < palette.data.size(); ++i) {
        auto entry = context.Enter(i);
        const std::string& layer = palette.data[i].m_layer;
        // Names can be checked only when the context has assets; without them this test is
        // skipped, while repeats are still reported.
        if (context.Assets() != nullptr && !context.Assets()->Layers().Find(layer)) {
            context.Fail("no layer named \"" + layer + "\" in layers.json");
        }
        // Apply stops at the first matching entry, so a second colour for the same layer would
        // have no effect.
        if (!seen.insert(layer).second) {
            context.Fail("layer \"" + layer + "\" has two colours");
        }
    }
}

void ShotPalette::Apply(engine::SceneObject& shot) const {
    auto* sprite = shot.GetComponent<engine::SpriteRenderer>();
    if (sprite == nullptr) {
        return;
    }
    // Cleared ahead of the early returns, so a reused shot loses its earlier tint when the setting
    // is off or its layer has no entry.
    sprite->m_monochromeTint.reset();
    if (GameSettings::Of(shot.GetWorld()).m_shotPalette != 1 || !shot.GetWorld().HasAssets()) {
        return;
    }
    const engine::LayerTable& layers = shot.GetWorld().Assets().Layers();
    // Keeps the name lookup in range: a table of 10 layers accepts 0 to 9.
    if (shot.Layer() < 0 || shot.Layer() >= layers.Count()) {
        return;
    }
    const std::string& layer = layers.Name(shot.Layer());
    for (const ShotPaletteEntry& entry : data) {
        if (entry.m_layer == layer) {
            sprite->m_monochromeTint = entry.m_color;
            return;
        }
    }
}

void ShotPalette::Recolour(engine::SceneObject& shot) {
    const GameManager* manager = GameManager::Of(shot.GetWorld()).m_game.Get();
    // Without a manager or a palette the sprite is left as it is, including a tint it already
    // carries, since the clearing happens in Apply.
    if (manager != nullptr && manager->m_shotPalette != nullptr) {
        manager->m_shotPalette->Apply(shot);
    }
}

} // namespace game
