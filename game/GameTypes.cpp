#include "game/GameTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/audio/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/persistence/PersistenceTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterCoreTypes(types);
    RegisterPersistenceTypes(types);
    RegisterAudioTypes(types);
}

void RegisterGameTables(engine::AssetDatabase& assets) {
    RegisterCoreTables(assets);
    RegisterAudioTables(assets);
}

} // namespace game
