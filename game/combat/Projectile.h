#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "engine/physics/Flight.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/HitLedger.h"
#include "game/core/PoolableObject.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Rigidbody2D;
} // namespace engine

namespace game {

class DamageableEntity;

// Every shot of the game: a pooled object with a body and a collider that the physics world moves. It
// leaves along its spawn rotation at a random start speed, accelerates within its speed range, may
// turn at a constant rate, survives m_bounces wall contacts and damages damageable entities: dying at
// the first hit, or piercing through. Its side is its layer (PlayerProjectile, EnemyProjectile,
// NeutralProjectile); each activation puts it back on its template's layer. With m_faceVelocity its
// body keeps the object turned to the flight. A shot has no per-frame step: its lifetime is a timer,
// and its body steers it by its flight (accelerating, clamping and turning it) in the physics world's
// own walk; a kind of shot with a rule of its own steers itself in its physics step instead.
class Projectile : public PoolableObject {
public:
    enum class PierceInteraction : int32_t { None = 0, PierceOnKill = 1, Pierce = 2 };

    int32_t m_damage = 1;
    float m_minStartSpeed = 10.0f;
    float m_maxStartSpeed = 10.0f;
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 100.0f;
    float m_acceleration = 0.0f;
    // Degrees per second, counter-clockwise.
    float m_turnSpeed = 0.0f;
    int32_t m_bounces = 0;
    bool m_launch = false;
    bool m_alignHitSourceWithDirection = false;
    bool m_reflectable = true;
    PierceInteraction m_pierceInteraction = PierceInteraction::None;
    std::vector<std::string> m_spawnOnDeath;
    bool m_faceVelocity = true;

protected:
    // Right after the flags, where they fill the gap: tens of thousands of pooled shots hold these, so
    // each layer index takes one byte.
    CombatLayers m_layers;
    int8_t m_startingLayer = 0;

public:
    engine::Rigidbody2D* m_rb = nullptr;
    engine::Collider* m_collider = nullptr;
    int32_t m_bouncesLeft = 0;
    // Entities a piercing shot has already hit since its activation or its last wall contact.
    HitLedger m_damagedEntities;

    static void DeclareFields(engine::ComponentFields<Projectile>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Activates the shot, then draws it in its side's colour of the shot palette.
    void OnSpawn() override;
    void OnCollisionBegin(const engine::Collision& collision) override;
    void OnTriggerBegin(engine::Collider& other) override;

    // Ends the shot once: spawns its death list at spawnPosition and returns it to the pool.
    void ProjectileDeath(engine::Vec2 spawnPosition);
    // Imposes flight values right after a spawn: the direction stays, the speed applies at once and
    // the clamp from the next physics step on.
    void OverrideSpeed(float speed, float acceleration, float minSpeed, float maxSpeed, float turnSpeed);
    // The flight values in force: the tuning's on activation (the speed drawn from the start range),
    // or what OverrideSpeed imposed, advanced step by step since.
    const engine::Flight& CurrentFlight() const;

protected:
    // Shots whose physics step steers them by a rule of their own keep their flight to themselves;
    // the others hand it to their body.
    virtual bool SteersItself() const { return false; }
    // After the death list is spawned, before the shot is deactivated.
    virtual void OnProjectileDeath() {}
    // The lifetime ends the shot like a hit: its death list is spawned where it is.
    void OnLifetimeEnd() override;
    float LifetimeTolerance() const override { return 0.0f; }

    // The point a hit on entity comes from, velocity being the way the shot came in.
    engine::Vec2 HitSource(const DamageableEntity& entity, engine::Vec2 velocity) const;
    // Damages an entity this shot touches, if it may, and then ends or flies on by the pierce rule.
    void HitEntity(engine::SceneObject& object);
    // The shot's velocity now (none without a body).
    engine::Vec2 Velocity() const;
    engine::Vec2 Position() const;
    // Advances and clamps the speed, then rescales the velocity to it.
    void AdvanceSpeed(engine::Vec2 direction, float step);
    // Hands the flight to the body, unless the shot steers itself.
    void HandOverFlight();
    // A wall contact with bounces left: the spark and the sound, one bounce fewer.
    void Rebound(std::string_view sound, engine::Vec3 sparkAt);

    // The length of the physics step or frame now.
    float DeltaTime() const;

    // What the flight was set to last; while the body steers by it, its copy is the one in force.
    engine::Flight m_flight;
};

} // namespace game

template <> struct engine::EnumNames<game::Projectile::PierceInteraction> {
    static constexpr std::array<std::string_view, 3> kNames = {"None", "PierceOnKill", "Pierce"};
};
