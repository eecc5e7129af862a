#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

// Registers every game component type that templates and scenes may name.
void RegisterGameTypes(engine::TypeRegistry& types);
// Registers the game's data tables with their load-time checks.
void RegisterGameTables(engine::AssetDatabase& assets);

} // namespace game
