/*
 * Moves a pooled damage zone and decides what its trigger touches. OnCreate turns the layer names
 * from data into a bit mask and a layer index. OnEnable rearms everything one activation uses up:
 * flight, countdown, collider and the ledger of entities already hit. FixedUpdate then drives the
 * body along its facing, while Update turns it and switches the collider off when the countdown
 * ends. OnTriggerBegin reads the mask, the ledger and the reflect layer, so it depends on both
 * set-up steps having run.
 */
#include "game/combat/AreaOfEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/Projectile.h"
#include "game/combat/ShotPalette.h"
#include "game/core/CodeNames.h"
#include "game/core/GameServices.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"

#include <algorithm>

namespace game {

namespace {
// Declared from code so that the pool name gets the same check at load as names written in data.
const std::string kReflectParticle = DeclareCodeName(NameTable::ObjectPool, "Particle_Reflect");
} // namespace

// m_sfxName is declared with the sound name check. The layer names in m_layer and m_targetLayers
// have none here; OnCreate looks them up and logs the unknown ones.
void AreaOfEffect::DeclareFields(engine::ComponentFields<AreaOfEffect>& fields) {
    fields.Field("m_damage", &AreaOfEffect::m_damage)
        .Field("m_duration", &AreaOfEffect::m_duration)
        .Field("m_minStartSpeed", &AreaOfEffect::m_minStartSpeed)
        .Field("m_maxStartSpeed", &AreaOfEffect::m_maxStartSpeed)
        .Field("m_minSpeed", &AreaOfEffect::m_minSpeed)
        .Field("m_maxSpeed", &AreaOfEffect::m_maxSpeed)
        .Field("m_acceleration", &AreaOfEffect::m_acceleration)
        .Field("m_turnSpeed", &AreaOfEffect::m_turnSpeed)
        .Field("m_layer", &AreaOfEffect::m_layer)
        .Field("m_targetLayers", &AreaOfEffect::m_targetLayers)
        .Field("m_launch", &AreaOfEffect::m_launch)
        .Field("m_alignHitSourceWithDirection", &AreaOfEffect::m_alignHitSourceWithDirection)
        .Field("m_ProjectileInteraction", &AreaOfEffect::m_ProjectileInteraction)
        .Field("m_faceVelocity", &AreaOfEffect::m_faceVelocity)
        .Field("m_cameraShakeDuration", &AreaOfEffect::m_cameraShakeDuration)
        .Field("m_cameraShakeIntensity", &AreaOfEffect::m_cameraShakeIntensity)
        .Field("m_sfxName", &AreaOfEffect::m_sfxName, SoundName);
}

void AreaOfEffect::OnCreate() {
    m_rb = GetComponent<engine::Rigidbody2D>();
    m_collider = GetObject().GetComponentInChildren<engine::Collider>(true);
    m_damagedEntities.Clear();
    m_layers = CombatLayers::Of(GetWorld());
    // A layer the table does not have is -1, which is no valid index, so the object falls back to
    // layer 0.
    GetObject().SetLayer(std::max<int>(m_layers.areaOfEffect, 0));
    if (m_collider != nullptr) {
        m_collider->SetTrigger(true);
    }
    const engine::LayerTable& layers = engine::PhysicsWorld::Of(GetWorld()).Layers();
    // One bit per target layer: layers 3 and 5 give 8 + 32 = 40. An unknown name adds no bit, and
    // an empty list leaves 0, so the zone then damages nobody.
    m_targetMask = 0;
    for (const std::string& name : m_targetLayers) {
        if (const auto layer = layers.Find(name)) {
            m_targetMask = static_cast<uint16_t>(m_targetMask | (1u << *layer));
        } else {
            engine::Log::Error("AreaOfEffect on '{}': unknown target layer \"{}\"", Name(), name);
        }
    }
    const auto reflectLayer = layers.Find(m_layer);
    // An unknown layer is reported only when the zone reflects, since no other interaction reads
    // it. The index becomes -1 either way, and OnTriggerBegin then leaves a shot's layer alone.
    if (!reflectLayer && m_ProjectileInteraction == ProjectileInteraction::Reflect) {
        engine::Log::Error("AreaOfEffect on '{}': unknown reflect layer \"{}\"", Name(), m_layer);
    }
    m_reflectLayer = reflectLayer.value_or(-1);
}

engine::Vec2 AreaOfEffect::Facing() const {
    return GetTransform().Right();
}

// The shake is only published on the world's channel, so it takes a subscriber to move a camera. A
// duration of 0 or an empty sound name skips that effect.
void AreaOfEffect::StartShakeAndSound() {
    if (m_cameraShakeDuration > 0.0f) {
        GetWorld().Channel().Publish(CameraShakeRequested{m_cameraShakeDuration, m_cameraShakeIntensity});
    }
    if (!m_sfxName.empty()) {
        PlaySFX(GetWorld(), m_sfxName);
    }
}

void AreaOfEffect::OnEnable() {
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The start speed is drawn anew on each activation, and the reset also drops whatever
    // OverrideSpeed set during the previous use.
    m_flight.Reset(GetWorld().GetRandom().Range(m_minStartSpeed, m_maxStartSpeed), m_acceleration, m_minSpeed,
                   m_maxSpeed, m_turnSpeed);
    if (m_rb != nullptr) {
        m_rb->SetVelocity(Facing() * m_flight.m_currentSpeed);
    }
    m_timer = m_duration;
    if (m_collider != nullptr) {
        // Update turned the collider off at the end of the last damage window, so a reused zone
        // would hit nothing without this.
        m_collider->SetEnabled(true);
    }
    // Entities hit during the previous use must be open to damage again.
    m_damagedEntities.Clear();
    StartShakeAndSound();
    if (!m_faceVelocity) {
        GetTransform().SetRotation(0.0f);
    }
}

// The velocity is rewritten on every fixed step, so a velocity set from outside lasts only until
// the next one.
void AreaOfEffect::FixedUpdate() {
    const float speed = m_flight.Advance(GetWorld().GetTime().DeltaTime());
    if (m_rb != nullptr) {
        m_rb->SetVelocity(Facing() * speed);
    }
}

void AreaOfEffect::Update() {
    if (m_faceVelocity && m_rb != nullptr) {
        const engine::Vec2 velocity = m_rb->Velocity();
        // A body at rest has no direction to face, so it keeps its last rotation.
        if (velocity.Length() > 0.0f) {
            GetTransform().SetRotation(Utils::Vector2ToDegrees(velocity));
        }
    }
    // The countdown acts once, in the frame where it crosses zero. With m_duration at 0 it never
    // starts, and the collider stays on.
    if (m_timer > 0.0f) {
        m_timer -= GetWorld().GetTime().DeltaTime();
        if (m_timer <= 0.0f && m_collider != nullptr) {
            m_collider->SetEnabled(false);
        }
    }
}

// Handles entities and projectiles independently: the target mask filters only the damage, while a
// projectile on any layer gets the interaction below.
void AreaOfEffect::OnTriggerBegin(engine::Collider& other) {
    engine::SceneObject& object = other.GetObject();
    if ((m_targetMask >> object.Layer()) & 1u) {
        DamageableEntity* entity = object.GetComponentInChildren<DamageableEntity>();
        if (entity != nullptr && !m_damagedEntities.Contains(*entity)) {
            const engine::Vec2 own = m_rb != nullptr ? m_rb->Position() : GetTransform().Position().XY();
            const engine::Vec2 velocity = m_rb != nullptr ? m_rb->Velocity() : engine::Vec2{};
            // Damage subtracts this source point from the entity's body position to get the
            // direction of the hit.
            entity->Damage(m_damage, HitSource(m_alignHitSourceWithDirection, own, velocity, *entity),
                           m_launch);
            // Recorded even if Damage ignored the hit, so an invincible entity also uses up its
            // one hit for this activation.
            m_damagedEntities.Add(*entity);
        }
    }
    Projectile* projectile = object.GetComponentInChildren<Projectile>();
    if (projectile == nullptr || projectile->m_rb == nullptr) {
        return;
    }
    // Taken before the switch, because the shot's death and the reflection particle both need the
    // point of contact.
    const engine::Vec2 at = projectile->m_rb->Position();
    switch (m_ProjectileInteraction) {
    case ProjectileInteraction::None:
        break;
    case ProjectileInteraction::Destroy:
        projectile->ProjectileDeath(at);
        break;
    case ProjectileInteraction::Reflect:
        if (!projectile->m_reflectable) {
            projectile->ProjectileDeath(at);
            break;
        }
        // Neutral shots stay neutral when reflected.
        if (projectile->GetObject().Layer() != m_layers.neutralProjectile && m_reflectLayer >= 0) {
            projectile->GetObject().SetLayer(m_reflectLayer);
            ShotPalette::Recolour(projectile->GetObject()); // it changed sides
        }
        // Only the direction changes: a shot moving at (3, 4) has speed 5 and leaves a zone with
        // rotation 0 at (5, 0).
        projectile->m_rb->SetVelocity(Utils::DegreesToVector2(GetTransform().Rotation()) *
                                      projectile->m_rb->Velocity().Length());
        SpawnPooled(GetWorld(), kReflectParticle, at);
        break;
    }
}

// Changes the flight values in force and not the tuning fields. OnEnable resets the flight from
// those fields, so a spawner has to call this after the activation.
void AreaOfEffect::OverrideSpeed(float speed, float acceleration, float minSpeed, float maxSpeed,
                                 float turnSpeed) {
    m_flight.Override(m_rb, speed, acceleration, minSpeed, maxSpeed, turnSpeed);
}

} // namespace game
