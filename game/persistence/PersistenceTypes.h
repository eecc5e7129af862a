/*
 * Offers the two registration entry points, forward-declaring the engine classes so that includers
 * do not pull in their headers.
 */
#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

void RegisterPersistenceTypes(engine::TypeRegistry& types);
void RegisterPersistenceTables(engine::AssetDatabase& assets);

} // namespace game
