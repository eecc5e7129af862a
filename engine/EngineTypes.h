#pragma once

namespace engine {

class AssetDatabase;
class TypeRegistry;

// Registers every engine component type that data files may name.
void RegisterEngineTypes(TypeRegistry& types);
// Adds the loaders of the engine's asset kinds (sprites, sound clips) to a database.
void AddEngineAssetLoaders(AssetDatabase& assets);

} // namespace engine
