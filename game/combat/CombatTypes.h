#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

// Registers the combat components: entities, projectiles, area effects and their helpers.
void RegisterCombatTypes(engine::TypeRegistry& types);
// The shot palette table.
void RegisterCombatTables(engine::AssetDatabase& assets);

} // namespace game
