#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Vec.h"
#include "game/audio/AudioData.h"
#include "tests/support/TestGame.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {
class DamageableEntity;
class GameManager;
class GameSceneManager;
class ObjectPooler;
class Player;
class StageSpawner;
} // namespace game

namespace testing_support {

// A stage for combat tests on the game's real assets (layers, shot templates, pool table): a game
// manager whose sound player knows every sound the combat code names (so the silent backend records
// them in order), an object pool and a stage controller. Entities and walls are built in code. There
// is no music player, so the stage controller's start logs once that its music does not play.
class CombatFixture {
public:
    CombatFixture();
    ~CombatFixture();

    TestGame& Game() { return m_game; }
    engine::World& World() const { return m_game.World(); }
    game::GameManager& Manager() { return *m_manager; }
    game::GameSceneManager& Scene() { return *m_scene; }
    game::StageSpawner& Spawner() { return *m_spawner; }

    void Frames(int count) { m_game.Frames(count); }
    // The sounds played so far, by name, in order.
    std::vector<std::string> Sounds() const;
    // How many objects of this pool are active.
    int ActiveCount(std::string_view poolName) const;

    // A pooled object spawned at position, turned degrees.
    engine::SceneObject& Spawn(std::string_view poolName, engine::Vec2 position, float degrees = 0.0f);
    template <class T> T& SpawnAs(std::string_view poolName, engine::Vec2 position, float degrees = 0.0f) {
        return *Spawn(poolName, position, degrees).GetComponent<T>();
    }

    struct EntityOptions {
        int32_t health = 1;
        float radius = 0.4f;
        std::string_view layer = "Enemy";
        bool kinematic = true;
        bool launchable = true;
        std::vector<std::string> deathSFX = {};
        std::vector<std::string> spawnOnDeath = {};
    };
    // A damageable entity tagged "DamageableEntity", with a circle body, already active.
    game::DamageableEntity& AddEntity(std::string name, engine::Vec2 position, const EntityOptions& options);
    game::DamageableEntity& AddEntity(std::string name, engine::Vec2 position) {
        return AddEntity(std::move(name), position, {});
    }
    // The player on layer "Player", registered with the stage controller.
    game::Player& AddPlayer(engine::Vec2 position, int32_t lives = 3);

private:
    TestGame m_game;
    std::vector<std::unique_ptr<engine::AudioClip>> m_clips;
    game::SFXData m_sounds;
    game::GameManager* m_manager = nullptr;
    game::GameSceneManager* m_scene = nullptr;
    game::StageSpawner* m_spawner = nullptr;
    game::ObjectPooler* m_pooler = nullptr;
};

} // namespace testing_support
