/*
 * Assembles an arena for enemy tests on top of a combat stage and reports what the enemies fire
 * and which sounds were played. The constructor swaps in its own sound table before it adds walls
 * and the player. Every shot query goes through one walk over the object pools, which picks active
 * instances by pool name and turns each into direction, speed and place from its body. Enemies
 * built in code start inactive, get their component and settings, and are switched on last.
 */
#include "tests/support/EnemyFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SFXManager.h"
#include "game/combat/Enemy.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/PhysicsFixtures.h"

#include <algorithm>
#include <map>

namespace testing_support {

namespace {
const char* const kEnemySounds[] = {"General_Hit",   "Fire_Enemy",    "Quillet_Idle", "Enemy_Death_1",
                                    "Enemy_Death_2", "Enemy_Death_3", "Player_Hurt",  "Charge",
                                    "Teleport",      "Boss_Death",    "Laser_Fire",   "Dragonmute_Burst"};
} // namespace

EnemyFixture::EnemyFixture(engine::Vec2 playerPosition) {
    for (const char* name : kEnemySounds) {
        auto clip = std::make_unique<engine::AudioClip>();
        clip->name = name;
        clip->seconds = 0.1;
        // The table keeps a bare pointer while m_clips owns the clip. The pointer is taken before
        // the move, which empties the local owner but leaves the clip at its address.
        m_sounds.data.push_back({name, {clip.get()}, 1.0f, true});
        m_clips.push_back(std::move(clip));
    }
    game::SFXManager& sounds = *m_combat.Manager().m_sfxManager;
    // The table must be filled and assigned before OnCreate, which makes its players from the
    // entries present then.
    sounds.m_sfxData = &m_sounds;
    sounds.OnCreate(); // one player per entry of this table

    AddArena(World(), kArenaHalfSize, 1.0f);
    m_player = &m_combat.AddPlayer(playerPosition, 3);
    m_player->m_deathSFX = {"Player_Hurt"};
}

EnemyFixture::~EnemyFixture() = default;

void EnemyFixture::SetHardMode(bool hard) {
    m_combat.Manager().m_sessionConfig.m_hardMode = hard;
}

void EnemyFixture::SetGameOver(bool over) {
    m_combat.Scene().m_gameOver = over;
}

std::vector<EnemyFixture::Shot> EnemyFixture::ActiveShots(std::string_view poolName) const {
    std::vector<Shot> shots;
    for (const game::PoolableObject* shot : ActiveInstances(poolName)) {
        shots.push_back(Seen(*shot));
    }
    return shots;
}

// Empty slots and idle instances are skipped, and an unknown pool name gives an empty list. The
// pointers stay owned by the pool.
std::vector<const game::PoolableObject*> EnemyFixture::ActiveInstances(std::string_view poolName) const {
    std::vector<const game::PoolableObject*> active;
    for (const auto& pool : game::ObjectPooler::Of(World()).m_pooler->m_pools) {
        for (const auto& instance : pool.m_pool) {
            if (pool.m_name == poolName && instance && instance->GetObject().IsActiveInHierarchy()) {
                active.push_back(instance.Get());
            }
        }
    }
    return active;
}

// The shot needs a Rigidbody2D on its own object. A velocity of (3, 4) gives speed 5. The result
// is a copy, so later frames don't change it.
EnemyFixture::Shot EnemyFixture::Seen(const game::PoolableObject& shot) {
    const auto* body = shot.GetComponent<engine::Rigidbody2D>();
    const engine::Vec2 velocity = body->Velocity();
    return {game::Utils::Vector2ToDegrees(velocity), velocity.Length(), body->Position()};
}

// The object is returned inactive, so that AddEnemy can add the enemy component and configure it
// before activation.
engine::SceneObject& EnemyFixture::NewEnemyObject(engine::Vec2 position) {
    auto& object = World().CreateObject("Enemy", nullptr, false);
    object.SetLayer(LayerIndex(World(), "Enemy"));
    object.SetTag("DamageableEntity");
    object.GetTransform().SetPosition(engine::Vec3{position});
    object.AddComponent<engine::Rigidbody2D>().m_fixedRotation = true;
    auto& circle = object.AddComponent<engine::CircleCollider>();
    circle.m_radius = 0.4f;
    circle.m_material.m_friction = 0.0f;
    circle.m_material.m_bounciness = 1.0f;
    World().CreateObject("Sprite", &object).AddComponent<engine::SpriteRenderer>();
    World().CreateObject("Muzzle", &object).GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    return object;
}

// Looks up by name the two children that NewEnemyObject made, so the names must match there and
// here.
void EnemyFixture::Configure(game::Enemy& enemy, game::Enemy::EnemyBehaviour behaviour) {
    engine::SceneObject& object = enemy.GetObject();
    enemy.m_enemyBehaviour = behaviour;
    enemy.m_projectile = std::string(kEnemyShot);
    enemy.m_spriteRenderer = object.FindChild("Sprite");
    enemy.m_sources = {object.FindChild("Muzzle")};
}

std::vector<EnemyFixture::Shot> EnemyFixture::FramesRecordingShots(int count, std::string_view poolName) {
    // A shot is new when it was idle at the last look, or when its lifetime started over: it ended
    // and was handed out again within one frame. Within a frame the pool hands out its lowest idle
    // instance first and appends new ones, so pool order is spawn order.
    std::vector<Shot> seen;
    std::map<const game::PoolableObject*, double> lifetimes;
    // Shots already flying are noted first, so they aren't counted as spawned during the run.
    for (const game::PoolableObject* shot : ActiveInstances(poolName)) {
        lifetimes[shot] = shot->TimerLeft().value_or(0.0);
    }
    for (int frame = 0; frame < count; ++frame) {
        Frames(1);
        std::map<const game::PoolableObject*, double> now;
        for (const game::PoolableObject* shot : ActiveInstances(poolName)) {
            const auto before = lifetimes.find(shot);
            // A shot that read 2.0 and now reads 1.98 is still flying; one that read 0.01 and now
            // reads 2.0 was handed out again. Without a timer both readings are 0, so such reuse
            // would go unseen.
            if (before == lifetimes.end() || shot->TimerLeft().value_or(0.0) > before->second) {
                seen.push_back(Seen(*shot));
            }
            now[shot] = shot->TimerLeft().value_or(0.0);
        }
        // Replacing the whole map drops shots that went idle, so their next appearance counts as
        // new.
        lifetimes = std::move(now);
    }
    return seen;
}

long EnemyFixture::Played(std::string_view sound) const {
    const auto names = m_combat.Sounds();
    return std::count(names.begin(), names.end(), sound);
}

} // namespace testing_support
