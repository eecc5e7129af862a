/*
 * Runs a shot from activation to its end. OnCreate caches the body, collider and layers that later
 * calls rely on; OnEnable rebuilds the state of a reused instance and hands the flight to the
 * body, unless the shot steers itself. Solid contacts arrive in OnCollisionBegin and trigger
 * contacts in OnTriggerBegin; both spend a bounce or end the shot at a wall, and both can damage
 * entities. Hits, walls and the lifetime all end it through ProjectileDeath.
 */
#include "game/combat/Projectile.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioServices.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/ShotPalette.h"
#include "game/core/CodeNames.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"

namespace game {

namespace {
const std::string kReflectSpark = DeclareCodeName(NameTable::ObjectPool, "Particle_Reflect");
} // namespace

void Projectile::DeclareFields(engine::ComponentFields<Projectile>& fields) {
    fields.Field("m_damage", &Projectile::m_damage)
        .Field("m_minStartSpeed", &Projectile::m_minStartSpeed)
        .Field("m_maxStartSpeed", &Projectile::m_maxStartSpeed)
        .Field("m_minSpeed", &Projectile::m_minSpeed)
        .Field("m_maxSpeed", &Projectile::m_maxSpeed)
        .Field("m_acceleration", &Projectile::m_acceleration)
        .Field("m_turnSpeed", &Projectile::m_turnSpeed)
        .Field("m_bounces", &Projectile::m_bounces)
        .Field("m_launch", &Projectile::m_launch)
        .Field("m_alignHitSourceWithDirection", &Projectile::m_alignHitSourceWithDirection)
        .Field("m_reflectable", &Projectile::m_reflectable)
        .Field("m_pierceInteraction", &Projectile::m_pierceInteraction)
        .Field("m_spawnOnDeath", &Projectile::m_spawnOnDeath, PoolNames)
        .Field("m_faceVelocity", &Projectile::m_faceVelocity);
}

void Projectile::OnCreate() {
    m_rb = GetComponent<engine::Rigidbody2D>();
    m_collider = GetComponent<engine::Collider>();
    // Kept so that OnEnable can undo a change of side.
    m_startingLayer = static_cast<int8_t>(GetObject().Layer());
    GetObject().SetTag("Projectile");
    m_damagedEntities.Clear();
    // A piercing shot has to pass through what it hits, so its collider becomes a trigger. Its
    // contacts then reach HitEntity, where the pierce rule is applied; OnCollisionBegin ends the
    // shot at an entity without looking at that rule.
    if (m_pierceInteraction != PierceInteraction::None && m_collider != nullptr) {
        m_collider->SetTrigger(true);
    }
    m_layers = CombatLayers::Of(GetWorld());
}

float Projectile::DeltaTime() const {
    return GetWorld().GetTime().DeltaTime();
}

void Projectile::OnSpawn() {
    PoolableObject::OnSpawn();
    // Must follow the base call: activation puts the shot back on its starting layer, and the
    // palette picks the colour by layer.
    ShotPalette::Recolour(GetObject());
}

void Projectile::OnEnable() {
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    m_flight.Reset(GetWorld().GetRandom().Range(m_minStartSpeed, m_maxStartSpeed), m_acceleration, m_minSpeed,
                   m_maxSpeed, m_turnSpeed);
    if (m_rb != nullptr) {
        m_rb->SetFacesVelocity(m_faceVelocity);
        m_rb->SetVelocity(transform.Right() * m_flight.m_currentSpeed);
        // Steered from the next physics step on, however the last activation's flight ended.
        m_rb->ClearFlight();
        HandOverFlight();
    }
    GetObject().SetLayer(m_startingLayer);
    m_bouncesLeft = m_bounces;
    m_damagedEntities.Clear();
    // Comes after the velocity is set, because that is read from the spawn rotation. A shot
    // spawned at 90 degrees flies up but is drawn at 0; resetting the rotation sooner would send
    // it to the right.
    if (!m_faceVelocity) {
        transform.SetRotation(0.0f);
    }
}

void Projectile::AdvanceSpeed(engine::Vec2 direction, float step) {
    // Only the heading of direction counts: (3, 4) with an advanced speed of 10 becomes (6, 8).
    // The shot must have a body.
    m_rb->SetVelocity(direction.Normalized() * m_flight.Advance(step));
}

void Projectile::HandOverFlight() {
    if (m_rb != nullptr && !SteersItself()) {
        m_rb->SetFlight(m_flight);
    }
}

const engine::Flight& Projectile::CurrentFlight() const {
    // While the body steers, its own copy advances and m_flight stays at what was last handed
    // over. With no body, or none holding a flight, m_flight is the one in force.
    const engine::Flight* steered = m_rb != nullptr ? m_rb->GetFlight() : nullptr;
    return steered != nullptr ? *steered : m_flight;
}

void Projectile::OnDisable() {
    PoolableObject::OnDisable();
    if (m_rb != nullptr) {
        m_rb->SetFacesVelocity(false);
        m_rb->ClearFlight();
    }
}

void Projectile::OnLifetimeEnd() {
    ProjectileDeath(Position());
}

engine::Vec2 Projectile::Position() const {
    return m_rb != nullptr ? m_rb->Position() : GetTransform().Position().XY();
}

void Projectile::ProjectileDeath(engine::Vec2 spawnPosition) {
    // An ended shot is already inactive, so another contact in the same physics step, or the wall
    // check after a fatal hit, does not spawn the death list again.
    if (!GetObject().IsActiveInHierarchy()) {
        return;
    }
    for (const std::string& name : m_spawnOnDeath) {
        SpawnPooled(GetWorld(), name, spawnPosition);
    }
    OnProjectileDeath();
    GetObject().SetActive(false);
}

void Projectile::OverrideSpeed(float speed, float acceleration, float minSpeed, float maxSpeed,
                               float turnSpeed) {
    m_flight.Override(m_rb, speed, acceleration, minSpeed, maxSpeed, turnSpeed);
    // The body steers by its own copy, so a change to m_flight has to be handed over again to take
    // effect.
    HandOverFlight();
}

engine::Vec2 Projectile::Velocity() const {
    return m_rb != nullptr ? m_rb->Velocity() : engine::Vec2{};
}

engine::Vec2 Projectile::HitSource(const DamageableEntity& entity, engine::Vec2 velocity) const {
    return game::HitSource(m_alignHitSourceWithDirection, Position(), velocity, entity);
}

void Projectile::Rebound(std::string_view sound, engine::Vec3 sparkAt) {
    PlaySFX(GetWorld(), sound);
    // Forgetting the earlier hits lets a piercing shot damage the same entities again after the
    // wall. The callers have already taken the bounce off m_bouncesLeft.
    m_damagedEntities.Clear();
    SpawnPooled(GetWorld(), kReflectSpark, sparkAt.XY(), 0.0f, sparkAt.z);
}

void Projectile::OnCollisionBegin(const engine::Collision& collision) {
    engine::SceneObject& other = collision.GetObject();
    DamageableEntity* entity = other.GetComponentInChildren<DamageableEntity>();
    // A collision without contact points falls back to the shot's own position for its death
    // effects.
    const engine::Vec2 contact = collision.contactCount > 0 ? collision.GetContact(0).point : Position();
    const int layer = GetObject().Layer();
    const bool hitsEntity = other.CompareTag("DamageableEntity") && entity != nullptr;
    // The contact has already turned a rebounding shot round: the hit goes the way it came in.
    const engine::Vec2 cameIn = collision.preSolveVelocity;

    // The shot's layer decides whether it may hurt an entity here. On a layer other than these two
    // it passes both tests without damage but still obeys the wall rule below.
    if (layer == m_layers.playerProjectile && hitsEntity) {
        entity->Damage(m_damage, HitSource(*entity, cameIn), m_launch);
        ProjectileDeath(contact);
    }
    if (layer == m_layers.enemyProjectile && hitsEntity) {
        entity->Damage(m_damage, HitSource(*entity, cameIn), m_launch);
        entity->ShowHealth();
        ProjectileDeath(contact);
    }
    if (other.Layer() == m_layers.wall) {
        // Counts the rebounds still allowed: with m_bounces at 2 the shot survives two wall
        // contacts and ends at the third.
        if (m_bouncesLeft <= 0) {
            ProjectileDeath(contact);
        } else {
            --m_bouncesLeft;
            Rebound("General_Reflect", engine::Vec3{contact, 0.0f});
        }
    }
}

void Projectile::OnTriggerBegin(engine::Collider& other) {
    engine::SceneObject& object = other.GetObject();
    if (object.Layer() == m_layers.wall) {
        if (m_bouncesLeft <= 0) {
            ProjectileDeath(Position());
        } else {
            --m_bouncesLeft;
            Rebound("General_Reflect", engine::Vec3{Position(), GetTransform().Position().z});
        }
    }
    HitEntity(object);
}

void Projectile::HitEntity(engine::SceneObject& object) {
    DamageableEntity* entity = object.GetComponentInChildren<DamageableEntity>();
    // An entity already on the list is refused before any damage is done, which is what limits a
    // piercing shot to one hit each.
    if (!object.CompareTag("DamageableEntity") || entity == nullptr || m_damagedEntities.Contains(*entity)) {
        return;
    }
    // A trigger contact does not turn the shot, so its present velocity is still the way it came
    // in; a solid contact needs the velocity from before the solve.
    entity->Damage(m_damage, HitSource(*entity, Velocity()), m_launch);
    switch (m_pierceInteraction) {
    case PierceInteraction::None:
        ProjectileDeath(Position());
        break;
    case PierceInteraction::PierceOnKill:
        // Fly on through a kill, end on a hit that does not kill; the killed entity is recorded so a
        // shot that stays in contact (a mine) does not hit it again every physics step.
        if (entity->m_health <= 0) {
            m_damagedEntities.Add(*entity);
        } else {
            ProjectileDeath(Position());
        }
        break;
    case PierceInteraction::Pierce:
        // Recorded whether or not the hit killed, so the shot passes through survivors too.
        m_damagedEntities.Add(*entity);
        break;
    }
}

} // namespace game
