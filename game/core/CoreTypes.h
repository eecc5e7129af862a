#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& types);
// The weapon, stage, enemy, boss and pool tables, with the rules the game relies on.
void RegisterCoreTables(engine::AssetDatabase& assets);

} // namespace game
