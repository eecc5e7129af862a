/*
 * Builds a small stage for combat tests without loading a scene: a game manager with sounds, and a
 * stage object with the pools, the spawner, the screens and the HUD. Objects are created inactive,
 * filled in and then activated, because their components may read the fields as soon as they
 * become active. Tests then place pooled objects with Spawn and their own targets with AddEntity
 * or AddPlayer, and afterwards read the effects through Sounds and ActiveCount.
 */
#include "tests/support/CombatFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/SFXManager.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "game/round/StageSpawner.h"
#include "tests/support/PhysicsFixtures.h"

#include <stdexcept>

namespace testing_support {

namespace {
// The constructor makes a clip for each name here. A sound that a combat test is to find in Sounds
// needs an entry, as the sound data holds nothing else.
const char* const kCombatSounds[] = {
    "General_Hit", "General_Reflect", "General_Ricochet", "Explosion",   "Mine_Arm", "Fire_Laser",
    "Laser_Fire",  "Enemy_Death_1",   "Enemy_Death_2",    "Player_Hurt", "Relive"};
} // namespace

CombatFixture::CombatFixture() {
    for (const char* name : kCombatSounds) {
        auto clip = std::make_unique<engine::AudioClip>();
        clip->name = name;
        clip->seconds = 0.1;
        // The sound data keeps a plain pointer and m_clips owns the clip. Moving the unique_ptr on
        // the next line does not move the clip, so the pointer stays valid as long as m_clips
        // keeps it.
        m_sounds.data.push_back({name, {clip.get()}, 1.0f, true});
        m_clips.push_back(std::move(clip));
    }
    engine::World& world = m_game.World();
    auto& managerObject = world.CreateObject("GameManager", nullptr, false);
    m_manager = &managerObject.AddComponent<game::GameManager>();
    auto& sounds = managerObject.AddComponent<game::SFXManager>();
    sounds.m_sfxData = &m_sounds;
    sounds.m_sfxItemPrefab = m_game.Assets().Find<engine::Template>("SFXItem");
    m_manager->m_sfxManager = &sounds;
    // The manager is active, with its sounds in place, before the stage and its components are
    // made.
    managerObject.SetActive(true);

    auto& stage = world.CreateObject("Stage", nullptr, false);
    m_pooler = &stage.AddComponent<game::ObjectPooler>();
    // The pooler needs its data before the stage is activated below.
    m_pooler->m_data = m_game.Assets().Find<game::ObjectPoolData>("ObjectPoolData");
    m_scene = &stage.AddComponent<game::GameSceneManager>();
    m_spawner = &stage.AddComponent<game::StageSpawner>();
    stage.AddComponent<game::StageScreens>();
    stage.AddComponent<game::StageHud>();
    stage.SetActive(true);
    // Runs the start steps now that both objects are complete, so a test can spawn and add
    // entities without running a frame first.
    world.RunStartSteps();
}

CombatFixture::~CombatFixture() = default;

std::vector<std::string> CombatFixture::Sounds() const {
    std::vector<std::string> names;
    // Audio() cannot be called on a const game. The cast is only used to read the history, which
    // lists the clips in the order they were played.
    for (const auto& played : const_cast<TestGame&>(m_game).Audio().History()) {
        names.push_back(played.clip);
    }
    return names;
}

// Counts the pool's instances that are active together with all their parents, passing over empty
// slots. An unknown pool name gives 0 here, while Spawn throws for it, so a misspelt name can look
// like an empty pool.
int CombatFixture::ActiveCount(std::string_view poolName) const {
    int count = 0;
    for (const auto& pool : m_pooler->m_pools) {
        if (pool.m_name != poolName) {
            continue;
        }
        for (const auto& instance : pool.m_pool) {
            if (instance && instance->GetObject().IsActiveInHierarchy()) {
                ++count;
            }
        }
    }
    return count;
}

engine::SceneObject& CombatFixture::Spawn(std::string_view poolName, engine::Vec2 position, float degrees) {
    // The angle turns the object about the z axis, which is the rotation within the 2D plane.
    engine::SceneObject* spawned =
        m_pooler->SpawnObject(poolName, engine::Vec3{position}, {0.0f, 0.0f, degrees});
    if (spawned == nullptr) {
        throw std::invalid_argument("no pool named " + std::string(poolName));
    }
    return *spawned;
}

// Makes a round target with a body and a collider. The layer also decides the type: "Player" gives
// a game::Player, anything else a plain DamageableEntity. Health and the other options are set
// before SetActive, so the entity starts with them.
game::DamageableEntity& CombatFixture::AddEntity(std::string name, engine::Vec2 position,
                                                 const EntityOptions& options) {
    engine::World& world = m_game.World();
    auto& object = world.CreateObject(std::move(name), nullptr, false);
    object.SetLayer(LayerIndex(world, options.layer));
    object.SetTag("DamageableEntity");
    object.GetTransform().SetPosition(engine::Vec3{position});
    object.AddComponent<engine::Rigidbody2D>().m_kinematic = options.kinematic;
    object.AddComponent<engine::CircleCollider>().m_radius = options.radius;
    auto& entity = options.layer == "Player" ? object.AddComponent<game::Player>()
                                             : object.AddComponent<game::DamageableEntity>();
    entity.m_maxHealth = options.health;
    entity.m_launchable = options.launchable;
    entity.m_deathSFX = options.deathSFX;
    entity.m_spawnOnDeath = options.spawnOnDeath;
    entity.m_spriteRenderer = &object;
    object.SetActive(true);
    return entity;
}

game::Player& CombatFixture::AddPlayer(engine::Vec2 position, int32_t lives) {
    // The cast holds because the layer passed here makes AddEntity create a game::Player. Lives
    // are handed over as health, so 3 lives mean a maximum health of 3.
    auto& player =
        static_cast<game::Player&>(AddEntity("Player", position, {.health = lives, .layer = "Player"}));
    // The scene knows one player, so a second call replaces the first one here while its object
    // stays in the world.
    m_scene->m_player = &player;
    return player;
}

} // namespace testing_support
