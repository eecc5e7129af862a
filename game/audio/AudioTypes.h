#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

void RegisterAudioTypes(engine::TypeRegistry& types);
// The sound and music tables; every sound-effect entry must hold a clip, and the names other tables
// and the code give them must be entries (CheckAudioNames).
void RegisterAudioTables(engine::AssetDatabase& assets);

} // namespace game
