#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "game/audio/AudioData.h"
#include "game/combat/Enemy.h"
#include "tests/support/CombatFixture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// An arena for enemy tests on the game's real enemy and shot templates: the combat stage (manager,
// pool, stage controller) inside four walls 20 units across, the player as the target, and a sound
// player that also knows the enemies' own sounds.
class EnemyFixture {
public:
    static constexpr float kArenaHalfSize = 10.0f;

    explicit EnemyFixture(engine::Vec2 playerPosition = {0.0f, 0.0f});
    ~EnemyFixture();

    CombatFixture& Combat() { return m_combat; }
    engine::World& World() const { return m_combat.World(); }
    game::Player& GetPlayer() { return *m_player; }

    void Frames(int count) { m_combat.Frames(count); }
    void SetHardMode(bool hard);
    void SetGameOver(bool over);

    // The enemy of pool "Enemy_" + kind, spawned at position.
    template <class T = game::Enemy> T& Spawn(std::string_view kind, engine::Vec2 position) {
        return *m_combat.Spawn("Enemy_" + std::string(kind), position).GetComponent<T>();
    }

    // An enemy of kind T built in code with the class's own defaults: a dynamic circle body on layer
    // "Enemy" that rebounds from walls, a sprite child with a renderer, and a muzzle half a unit to its
    // right. It fires kEnemyShot and stands still unless told otherwise.
    static constexpr std::string_view kEnemyShot = "Projectile_Enemy";
    template <class T>
    T& AddEnemy(engine::Vec2 position,
                game::Enemy::EnemyBehaviour behaviour = game::Enemy::EnemyBehaviour::Stationary) {
        engine::SceneObject& object = NewEnemyObject(position);
        T& enemy = object.AddComponent<T>();
        Configure(enemy, behaviour);
        object.SetActive(true);
        return enemy;
    }

    // A shot as it was seen: its direction (degrees), speed and place.
    struct Shot {
        float degrees = 0.0f;
        float speed = 0.0f;
        engine::Vec2 position;
    };
    // The active shots of a pool, in the order the pool made them.
    std::vector<Shot> ActiveShots(std::string_view poolName) const;
    // Runs count frames and returns every shot of the pool that was spawned during them, in the order
    // they appeared, as seen at the end of the frame that made them. The pool's shots must have a
    // lifetime (m_autoDisable), which tells a shot handed out again from one still flying.
    std::vector<Shot> FramesRecordingShots(int count, std::string_view poolName);
    // How many times a sound was played so far.
    long Played(std::string_view sound) const;

private:
    std::vector<const game::PoolableObject*> ActiveInstances(std::string_view poolName) const;
    static Shot Seen(const game::PoolableObject& shot);
    engine::SceneObject& NewEnemyObject(engine::Vec2 position);
    void Configure(game::Enemy& enemy, game::Enemy::EnemyBehaviour behaviour);

    CombatFixture m_combat;
    std::vector<std::unique_ptr<engine::AudioClip>> m_clips;
    game::SFXData m_sounds;
    game::Player* m_player = nullptr;
};

} // namespace testing_support
