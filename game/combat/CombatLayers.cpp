/*
 * Turns the layer names the combat rules use into byte-sized indices by asking the world's physics
 * layer table for each name.
 */
#include "game/combat/CombatLayers.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <string_view>

namespace game {

CombatLayers CombatLayers::Of(engine::World& world) {
    const engine::LayerTable& layers = engine::PhysicsWorld::Of(world).Layers();
    auto find = [&](std::string_view name) { return static_cast<int8_t>(layers.Find(name).value_or(-1)); };
    // The values fill the struct by position, so this order must match the member order.
    return {find("Wall"),
            find("Player"),
            find("PlayerProjectile"),
            find("EnemyProjectile"),
            find("NeutralProjectile"),
            find("AreaOfEffect")};
}

} // namespace game
