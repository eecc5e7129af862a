#include "game/GameTypes.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/StringTables.h"
#include "game/audio/AudioTypes.h"
#include "game/bosses/BossTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/core/CoreTypes.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/round/RoundTypes.h"
#include "game/round/StageHud.h"
#include "game/services/ServicesTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterCoreTypes(types);
    RegisterPersistenceTypes(types);
    RegisterAudioTypes(types);
    // The menus and the camera before the subsystems whose screens and effects build on them.
    RegisterUiTypes(types);
    RegisterCameraTypes(types);
    RegisterCombatTypes(types);
    RegisterBossTypes(types);
    RegisterPlayerTypes(types);
    RegisterRoundTypes(types);
    RegisterServicesTypes(types);
}

void RegisterGameTables(engine::AssetDatabase& assets) {
    RegisterCoreTables(assets);
    RegisterAudioTables(assets);
    RegisterPersistenceTables(assets);
    assets.AddCheck(StageHud::CheckInputNames);
    assets.AddCheck(engine::CheckCodeTextKeys);
}

} // namespace game
