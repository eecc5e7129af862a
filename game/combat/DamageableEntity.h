#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec.h"
#include "game/core/CodeNames.h"
#include "game/core/PoolableObject.h"

#include <string>
#include <vector>

namespace engine {
class Collider;
class Rigidbody2D;
class SceneObject;
} // namespace engine

namespace game {

// Defaults of DamageableEntity's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kDamageableEntityHitSFX = DeclareCodeName(NameTable::Sound, "General_Hit");
inline const std::string kDamageableEntitySpawnProjectileOnLaunch =
    DeclareCodeName(NameTable::ObjectPool, "Projectile_LaunchedEnemy");

// Base of everything with health: the player, the enemies and the bosses. A pooled object: each
// activation brings it back alive with full health. Damage is the one way to hurt it; a hit flashes
// its sprite red for a moment and plays the hit sound; the killing hit starts the death: either a
// short slide away from the hit while the death animation plays, or, for a launching kill, the body
// thrown off at once as a projectile. After the death the spawn-on-death list appears where it ended,
// the subclass reacts and the entity is deactivated.
class DamageableEntity : public PoolableObject {
public:
    static constexpr float kHitFlashTime = 0.2f;

    int32_t m_maxHealth = 1;
    bool m_invincible = false;
    bool m_launchable = true;
    float m_moveSpeed = 0.0f;
    // The objects carrying the entity's animator, main sprite and hit-mask sprite. The presentation
    // layer reads the state below from them: the colour the sprite shows and the animator trigger.
    engine::Ref<engine::SceneObject> m_animator;
    engine::Ref<engine::SceneObject> m_spriteRenderer;
    engine::Ref<engine::SceneObject> m_hitMask;
    std::string m_hitSFX = kDamageableEntityHitSFX;
    std::vector<std::string> m_deathSFX;
    float m_deathAnimationTime = 0.5f;
    float m_deathVelocity = 3.0f;
    std::vector<std::string> m_spawnOnDeath;
    std::string m_spawnProjectileOnLaunch = kDamageableEntitySpawnProjectileOnLaunch;

    // The entity's first collider and its body, fetched at creation.
    engine::Collider* m_collider = nullptr;
    engine::Rigidbody2D* m_rb = nullptr;
    int32_t m_health = 0;
    int32_t m_currentMaxHealth = 0;
    bool m_dead = false;
    engine::Vec2 m_hitDirection;
    float m_hitMaskTimer = 0.0f;

    // The colour m_spriteRenderer shows: white, red during a hit flash.
    engine::Color m_spriteColor = engine::Color::White();
    // The last trigger set on m_animator ("death").
    std::string m_animatorTrigger;

    static void DeclareFields(engine::ComponentFields<DamageableEntity>& fields);
    static void DeclareActions(engine::ComponentActions<DamageableEntity>& actions);

    void Update() override;
    void OnCreate() override;
    void OnEnable() override;
    // Hurts the entity by amount; source is the point the hit came from. A killing hit with launch
    // throws the body, if the entity is launchable.
    virtual void Damage(int32_t amount, engine::Vec2 source, bool launch);
    virtual void Heal(int32_t amount);
    // An enemy's body touched the entity, from source; only the player is hurt by that, and then not
    // again for invulnerability seconds.
    virtual void OnEnemyContact(engine::Vec2 /*source*/, float /*invulnerability*/) {}
    // Shows the health after an enemy shot's hit (the player's life icons).
    virtual void ShowHealth() {}

    // Sets the sprite's object back to its natural size (called from animation events).
    void ResetSize();
    // Where the entity's body is (its transform's place without a body).
    engine::Vec2 BodyPosition() const;

protected:
    // Once per death, right after the death routine has started.
    virtual void OnDeath() {}
    // At the end of the death routine, just before the entity is deactivated.
    virtual void OnDeathDisable() {}

    engine::Routine DeathSequence(bool launch);

private:
    // Sets m_spriteColor and shows it on m_spriteRenderer's sprite renderer, when it has one.
    void ShowColor(engine::Color color);
};

} // namespace game
