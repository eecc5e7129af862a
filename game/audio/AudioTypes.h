#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

void RegisterAudioTypes(engine::TypeRegistry& types);
// The sound and music tables; every sound-effect entry must hold a clip.
void RegisterAudioTables(engine::AssetDatabase& assets);

} // namespace game
