/*
 * Carries an entity through health, hit flash and death. Damage records the hit direction, starts
 * the flash that Update later ends, and at zero health starts DeathSequence. That routine uses the
 * stored direction either to push the dying body or to launch a separate flying one, then spawns
 * the leftovers and deactivates the object. OnEnable undoes all of it, so a pooled entity can live
 * again.
 */
#include "game/combat/DamageableEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/combat/LaunchedEnemy.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

#include <algorithm>

namespace game {

namespace {
constexpr engine::Color kHitColor{1.0f, 0.0f, 0.0f, 1.0f};
} // namespace

// Only tuning values are declared; health, the flash timer and the hit direction are set in
// OnEnable. Fields that name sounds or pools carry the matching name check, in the plural form for
// lists.
void DamageableEntity::DeclareFields(engine::ComponentFields<DamageableEntity>& fields) {
    fields.Field("m_maxHealth", &DamageableEntity::m_maxHealth)
        .Field("m_invincible", &DamageableEntity::m_invincible)
        .Field("m_launchable", &DamageableEntity::m_launchable)
        .Field("m_moveSpeed", &DamageableEntity::m_moveSpeed)
        .Field("m_animator", &DamageableEntity::m_animator)
        .Field("m_spriteRenderer", &DamageableEntity::m_spriteRenderer)
        .Field("m_hitMask", &DamageableEntity::m_hitMask)
        .Field("m_hitSFX", &DamageableEntity::m_hitSFX, SoundName)
        .Field("m_deathSFX", &DamageableEntity::m_deathSFX, SoundNames)
        .Field("m_deathAnimationTime", &DamageableEntity::m_deathAnimationTime)
        .Field("m_deathVelocity", &DamageableEntity::m_deathVelocity)
        .Field("m_spawnOnDeath", &DamageableEntity::m_spawnOnDeath, PoolNames)
        .Field("m_spawnProjectileOnLaunch", &DamageableEntity::m_spawnProjectileOnLaunch, PoolName);
}

void DamageableEntity::DeclareActions(engine::ComponentActions<DamageableEntity>& actions) {
    actions.Action("ResetSize", &DamageableEntity::ResetSize);
}

void DamageableEntity::OnCreate() {
    m_rb = GetComponent<engine::Rigidbody2D>();
    m_collider = GetComponent<engine::Collider>();
}

void DamageableEntity::OnEnable() {
    m_dead = false;
    // The cap in force is kept apart from the tuned m_maxHealth, and Heal obeys the former. Each
    // activation sets them equal again.
    m_health = m_currentMaxHealth = m_maxHealth;
    if (m_collider != nullptr) {
        // DeathSequence switched the collider off, so a reused entity could not be touched without
        // this.
        m_collider->SetEnabled(true);
    }
    m_hitDirection = {};
    m_hitMaskTimer = 0.0f;
    // Clears a flash that was still showing when the object was last deactivated.
    ShowColor(engine::Color::White());
}

void DamageableEntity::Update() {
    if (m_hitMaskTimer > 0.0f) {
        m_hitMaskTimer -= GetWorld().GetTime().DeltaTime();
        if (m_hitMaskTimer <= 0.0f) {
            ShowColor(engine::Color::White());
        }
    }
}

// The colour is stored even when there is no sprite to show it on.
void DamageableEntity::ShowColor(engine::Color color) {
    m_spriteColor = color;
    engine::SceneObject* sprite = m_spriteRenderer.Get();
    if (auto* renderer = sprite != nullptr ? sprite->GetComponent<engine::SpriteRenderer>() : nullptr) {
        renderer->m_color = color;
    }
}

// Prefers the physics body's position to the transform's, and is used for hits, launches and
// spawns alike.
engine::Vec2 DamageableEntity::BodyPosition() const {
    return m_rb != nullptr ? m_rb->Position() : GetTransform().Position().XY();
}

void DamageableEntity::Damage(int32_t amount, engine::Vec2 source, bool launch) {
    if (m_invincible || m_dead) {
        return;
    }
    // Points from the source to the entity, so the push leads away from the hit: a body at (5, 2)
    // hit from (3, 2) gets (2, 0).
    m_hitDirection = BodyPosition() - source;
    if (m_spriteRenderer) {
        ShowColor(kHitColor);
        m_hitMaskTimer = kHitFlashTime;
    }
    PlaySFX(GetWorld(), m_hitSFX);
    m_health -= amount;
    if (m_health <= 0) {
        // Overkill is cut off: 3 health less 5 damage would be -2 and ends as 0.
        m_health = 0;
        StartRoutine(DeathSequence(launch));
        OnDeath();
    }
}

void DamageableEntity::Heal(int32_t amount) {
    if (m_dead) {
        return;
    }
    // Healing stops at the cap: 4 + 3 with a cap of 5 gives 5. The dead are turned away above, so
    // healing cannot interrupt a death.
    m_health = std::min(m_health + amount, m_currentMaxHealth);
}

void DamageableEntity::ResetSize() {
    if (engine::SceneObject* sprite = m_spriteRenderer.Get()) {
        sprite->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Runs one death from start to finish. The check of m_dead at the top lets a second sequence end
// without effect, so sounds and spawns happen once per life.
engine::Routine DamageableEntity::DeathSequence(bool launch) {
    if (m_dead) {
        co_return;
    }
    m_dead = true;
    if (m_collider != nullptr) {
        // From here on the dying body no longer touches anything while its animation plays.
        m_collider->SetEnabled(false);
    }
    if (!m_deathSFX.empty()) {
        // The size is the upper bound, which must be exclusive for the pick to be a valid index.
        const auto pick = GetWorld().GetRandom().Range(0, static_cast<int32_t>(m_deathSFX.size()));
        PlaySFX(GetWorld(), m_deathSFX[static_cast<size_t>(pick)]);
    }
    if (engine::SceneObject* animated = m_animator.Get()) {
        m_animatorTrigger = "death";
        if (auto* animator = animated->GetComponent<engine::Animator>()) {
            animator->SetTrigger(m_animatorTrigger);
        }
    }
    // A launch needs the hit to ask for it, the entity to allow it and a projectile to be named.
    // Otherwise the body slides along the hit direction for the length of its death animation.
    if (!launch || !m_launchable || m_spawnProjectileOnLaunch.empty()) {
        if (m_rb != nullptr) {
            m_rb->SetVelocity(m_hitDirection.Normalized() * m_deathVelocity);
        }
        co_await engine::WaitForSeconds{m_deathAnimationTime};
    } else {
        // The flying body leaves along the hit direction with the entity's look: its current sprite
        // and mirroring.
        engine::SceneObject* body = SpawnPooled(GetWorld(), m_spawnProjectileOnLaunch, BodyPosition(),
                                                Utils::Vector2ToDegrees(m_hitDirection));
        const engine::SceneObject* look = m_spriteRenderer.Get();
        const auto* renderer = look != nullptr ? look->GetComponent<engine::SpriteRenderer>() : nullptr;
        // Without a pooled body or a LaunchedEnemy on it, the look is not handed over and the
        // death still completes.
        if (auto* launched = body != nullptr ? body->GetComponent<LaunchedEnemy>() : nullptr) {
            launched->Setup(renderer != nullptr ? renderer->m_sprite : nullptr,
                            renderer != nullptr && renderer->m_flipX);
        }
    }
    // Read after the wait, so the spawns appear where the body slid to and not where it was hit.
    const engine::Vec2 end = BodyPosition();
    for (const std::string& name : m_spawnOnDeath) {
        SpawnPooled(GetWorld(), name, end);
    }
    // The hook runs while the object is still active; deactivation comes last.
    OnDeathDisable();
    GetObject().SetActive(false);
}

} // namespace game
