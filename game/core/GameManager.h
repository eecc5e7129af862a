#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "game/core/GameData.h"

#include <string>

namespace engine {
class World;
} // namespace engine

namespace game {

class SaveData;
class SFXManager;
class BGMManager;
class LoadingScreen;
class RoundState;
class StoreLogin;
struct ShotPalette;

// The one persistent component of the game, on the object "GameManager" of the scene "StartUp". It
// survives every scene load and is where every other component reaches the save data, the sound
// managers, the account login, the loading screen, the data tables, the chosen stage and difficulty
// and, while a stage is loaded, that stage's controller. Each world has its own manager, reached as
// GameManager::Of(world).m_game.
//
// This class declares the fields of its own data tables; the fields that name a component or table
// of a subsystem above core (the save data, the sound managers, the shot palette, the login) are
// declared by the game's type registration, which knows those types.
class GameManager : public engine::Component {
public:
    // The chosen stage and difficulty; in memory only.
    struct SessionConfig {
        std::string m_stageName;
        bool m_hardMode = false;

        SessionConfig() = default;
        // The first stage of the table, normal difficulty.
        explicit SessionConfig(const StageData& stages);
    };

    // A world's slot for its manager.
    struct Slot {
        // The registered manager; none until the first one is created.
        engine::Ref<GameManager> m_game;
    };

    static Slot& Of(engine::World& world);

    engine::Ref<SaveData> m_saveData;
    engine::Ref<SFXManager> m_sfxManager;
    engine::Ref<BGMManager> m_bgmManager;
    const WeaponData* m_weaponData = nullptr;
    const StageData* m_stageData = nullptr;
    const EnemyData* m_enemyData = nullptr;
    const BossData* m_bossData = nullptr;
    const ShotPalette* m_shotPalette = nullptr;
    engine::Ref<StoreLogin> m_storeLogin;
    engine::Ref<LoadingScreen> m_loadingScreen;
    SessionConfig m_sessionConfig;
    // The loaded stage's run, while a stage is loaded.
    engine::Ref<RoundState> m_gameScene;

    static void DeclareFields(engine::ComponentFields<GameManager>& fields);

    void OnCreate() override;
    void Start() override;

private:
    // Set for a newcomer that found a live manager and removed itself.
    bool m_duplicate = false;
};

} // namespace game
