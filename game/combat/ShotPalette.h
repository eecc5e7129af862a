#pragma once

#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <string>
#include <vector>

namespace engine {
class DecodeContext;
class SceneObject;
} // namespace engine

namespace game {

// The colour-blind-safe shot colours: one colour per side of a shot (its layer), in which a shot's
// sprite is drawn while the palette setting is on, so that the player's and the enemies' shots are
// told apart by a pair that every kind of colour vision separates rather than by their own colours.
// A shot (a Projectile) takes its colour when the pool hands it out and when it changes side (a
// reflected shot); nothing is done per frame.
struct ShotPalette {
    struct ShotPaletteEntry {
        std::string m_layer;
        engine::Color m_color;
        static void Declare(engine::RecordFields<ShotPaletteEntry>& fields);
    };

    std::vector<ShotPaletteEntry> data;

    static void Declare(engine::RecordFields<ShotPalette>& fields);
    // At least one entry; every entry names a layer of the layer table, once.
    static void Check(const ShotPalette& palette, engine::DecodeContext& context);

    // Draws the shot's sprite in its side's colour while the setting is on, and in its own colours
    // otherwise (also for a side without a colour).
    void Apply(engine::SceneObject& shot) const;
    // Apply with the game manager's palette; nothing without one.
    static void Recolour(engine::SceneObject& shot);
};

} // namespace game
