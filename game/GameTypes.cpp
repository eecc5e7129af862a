/*
 * Fills the engine's two registries at setup. Component types go into the TypeRegistry, data
 * tables and their checks into the AssetDatabase, through one registration function per subsystem.
 * Almost everything is delegated; GameManager alone is registered here, because its fields span
 * several subsystems. Neither entry point keeps state of its own or depends on the other.
 */
#include "game/GameTypes.h"

#include "engine/data/AssetCodecs.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/StringTables.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/bosses/BossTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/ShotPalette.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameManager.h"
#include "game/persistence/PersistenceTypes.h"
#include "game/persistence/SaveData.h"
#include "game/player/PlayerTypes.h"
#include "game/round/RoundTypes.h"
#include "game/round/StageHud.h"
#include "game/services/ServicesTypes.h"
#include "game/services/StoreLogin.h"
#include "game/ui/UiTypes.h"

namespace game {

namespace {
// The game manager with the fields core cannot declare: they name types of the subsystems above it.
void RegisterGameManager(engine::TypeRegistry& types) {
    // Register's result is wrapped directly, so the fields are declared beside the registration. A
    // component such as SFXManager declares its fields in its own static DeclareFields instead. A
    // new GameManager field whose type belongs to a higher subsystem goes in this list.
    engine::ComponentFields<GameManager> fields(types.Register<GameManager>("GameManager"));
    fields.Field("m_saveData", &GameManager::m_saveData)
        .Field("m_sfxManager", &GameManager::m_sfxManager)
        .Field("m_bgmManager", &GameManager::m_bgmManager)
        .Field("m_shotPalette", &GameManager::m_shotPalette)
        .Field("m_storeLogin", &GameManager::m_storeLogin);
}
} // namespace

void RegisterGameTypes(engine::TypeRegistry& types) {
    RegisterCoreTypes(types);
    RegisterGameManager(types);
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
    RegisterCombatTables(assets);
    RegisterAudioTables(assets);
    RegisterPersistenceTables(assets);
    RegisterServicesTables(assets);
    // These run against the whole database, unlike a check handed to RegisterTable, which sees one
    // table.
    assets.AddCheck(StageHud::CheckInputNames);
    assets.AddCheck(engine::CheckCodeTextKeys);
}

} // namespace game
