/*
 * Makes the save data and settings loader known to the type registry by name, and registers the
 * pad button table together with the check for its content.
 */
#include "game/persistence/PersistenceTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "game/persistence/PadButtonNames.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SettingsLoader.h"

namespace game {

void RegisterPersistenceTypes(engine::TypeRegistry& types) {
    types.Register<SaveData>("SaveData");
    types.Register<SettingsLoader>("SettingsLoader");
}

void RegisterPersistenceTables(engine::AssetDatabase& assets) {
    assets.RegisterTable<PadButtonNames>("PadButtonNames", PadButtonNames::Check);
}

} // namespace game
