#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/CodeNames.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class NavMeshAgent;
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

class Projectile;

// Defaults of Enemy's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kEnemyProjectile =
    DeclareCodeName(NameTable::ObjectPool, "Projectile_LaunchedEnemy");
inline const std::string kEnemyFireSfxName = DeclareCodeName(NameTable::Sound, "Fire_Enemy");

// Base of every enemy kind and every boss. It moves the enemy in one of three ways (wandering in
// straight lines that rebound off walls with a small random turn, chasing the player over the
// navigation mesh, or standing still), mirrors the sprite to face its way, hurts the player on
// contact (once per m_contactInvulnerability seconds) and runs the fire cycle of the firing kinds:
// it never fires by itself, the kinds supply the pattern.
class Enemy : public DamageableEntity {
public:
    enum class EnemyBehaviour : int32_t { Aimless = 0, Chase = 1, Stationary = 2 };

    // The agent on the enemy's object that walks it to the player while chasing; fetched at creation.
    engine::NavMeshAgent* m_navMeshAgent = nullptr;
    EnemyBehaviour m_enemyBehaviour = EnemyBehaviour::Aimless;
    std::string m_projectile = kEnemyProjectile;
    // Muzzle points and their flashes: the kinds fire from the first and play the first.
    std::vector<engine::Ref<engine::SceneObject>> m_sources;
    std::vector<engine::Ref<engine::ParticleSystem>> m_flashes;
    float m_minFireRange = 5.0f;
    float m_maxFireRange = 15.0f;
    float m_fireRate = 1.0f;
    float m_fireRateHardModeMult = 1.5f;
    // Seconds added to or taken from the base interval at random, before the division by the rate.
    float m_fireIntervalVariation = 0.0f;
    float m_projectileSpeed = 6.0f;
    float m_projectileSpeedHardModeMult = 1.5f;
    std::string m_fireSfxName = kEnemyFireSfxName;
    // Full width, in degrees, of the random turn added when a wanderer rebounds from a wall.
    float m_bounceDeviation = 10.0f;
    bool m_flippableSprite = true;
    // Seconds of invulnerability a contact hit gives the player.
    float m_contactInvulnerability = 2.0f;
    // Base interval of the fire timer, divided by the fire rate: m_fireRate counts shots per this
    // many seconds.
    float m_baseFireInterval = 3.0f;

    float m_aimAngle = 0.0f;
    float m_fireTimer = 0.0f;
    EnemyBehaviour m_currentBehaviour = EnemyBehaviour::Aimless;
    float m_fireRateMult = 1.0f;
    float m_projectileSpeedMult = 1.0f;

    static void DeclareFields(engine::ComponentFields<Enemy>& fields);

    void Update() override;
    void OnCreate() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionBegin(const engine::Collision& collision) override;

protected:
    void OnDeath() override;

    // Draws the next fire interval. A variation of the base interval or more can draw an interval at
    // or below zero, after which the timer no longer counts and the enemy never fires again.
    virtual void ResetFireTimer();
    // Whether the player is within m_maxFireRange with no wall in between.
    virtual bool LineOfSight();
    // Fires the kind's pattern from source (the first muzzle, or the enemy itself without one).
    virtual void FirePattern(engine::Vec3 /*source*/) {}

    // Set by the firing kinds' constructors: the per-frame step then runs the fire cycle. The base,
    // the bosses and the kinds that never fire leave it off.
    bool m_firesPattern = false;

    void SetBehaviour(EnemyBehaviour behaviour);
    // Distance from the enemy to the player, or infinity when there is no player.
    float DistanceToPlayer() const;

    // A pooled shot spawned at source, flying along degrees at speed (the rest of its flight values
    // stay its template's); none when the pool cannot serve it.
    Projectile* Shoot(std::string_view projectile, engine::Vec3 source, float degrees, float speed) const;
    // count shots spaced evenly round centre from startDegrees on, each starting one unit out along
    // its own direction at speed.
    void ShootRing(std::string_view projectile, engine::Vec2 centre, int32_t count, float startDegrees,
                   float speed) const;
    // The angle from point to the player, in degrees; 0 without a player.
    float AngleToPlayer(engine::Vec2 point) const;

    bool GameOver() const;
    bool HardMode() const;
    // The player of the loaded stage, or none.
    DamageableEntity* TargetPlayer() const;

private:
    // Mirrors the sprite to face left (when flippable).
    void FaceLeft(bool left);
    // Sets off at m_moveSpeed along direction (a wanderer's way).
    void Wander(engine::Vec2 direction);
    void SetAgentEnabled(bool enabled);
    // Points the agent at the player's body.
    void WalkToPlayer();
    engine::Vec3 MuzzlePosition() const;
    // A random direction: a random point inside the unit circle, normalised.
    engine::Vec2 RandomDirection() const;
    void HurtPlayer(engine::SceneObject& other);
    // The fire cycle, after the enemy's own per-frame step: counts the fire timer down and, when it
    // runs out, draws the next interval and, with the player farther than m_minFireRange and no
    // farther than m_maxFireRange, plays the fire sound and the flash and fires the pattern. Nothing
    // while dead or after the game is over.
    void RunFireCycle();

    CombatLayers m_layers;
};

} // namespace game

template <> struct engine::EnumNames<game::Enemy::EnemyBehaviour> {
    static constexpr std::array<std::string_view, 3> kNames = {"Aimless", "Chase", "Stationary"};
};
