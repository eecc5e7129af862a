#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
} // namespace engine

namespace game {

// A gun the player holds under its weapon pivot. Each shot takes m_projectileAmount projectiles of the
// pool m_projectile per muzzle and sends them along the muzzle's world rotation, each turned by its
// own random deviation within the spread; it plays the weapon's sound, flashes, animator trigger and
// an optional screen shake. After a shot the weapon cools down for 1 / m_fireRate seconds, so a held
// fire button shoots at the fire rate.
class Weapon : public engine::Component {
public:
    std::string m_projectile;
    // The muzzles: each fires along its own world rotation about z.
    std::vector<engine::Ref<engine::SceneObject>> m_sources;
    std::vector<engine::Ref<engine::ParticleSystem>> m_flashes;
    // Shots per second; the load refuses 0 or less.
    float m_fireRate = 1.0f;
    int32_t m_projectileAmount = 1;
    // Full width in degrees of the random deviation of each projectile.
    float m_spread = 0.0f;
    // Automatic weapons show no cooldown ring.
    bool m_auto = false;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    // The weapon turns toward the crosshair; otherwise it stays level.
    bool m_rotate = true;
    float m_cameraShakeDuration = 0.0f;
    float m_cameraShakeIntensity = 0.0f;
    std::string m_sfxName;
    // Seconds until the next shot may leave; 0 when ready.
    float m_coolDown = 0.0f;

    static void DeclareFields(engine::ComponentFields<Weapon>& fields);
    static void DeclareActions(engine::ComponentActions<Weapon>& actions);

    void Update() override;

    // Shoots unless the weapon is cooling down.
    virtual void Fire();
    // The share of the cooldown still to run: 1 right after a shot, 0 when ready.
    float GetCooldownPercentage() const;
    // Ends the firing animation (called from the weapon's animation events).
    void ResetAnimation();

protected:
    // Starts the cooldown and the "fire" trigger; false while the weapon is still cooling down.
    bool BeginShot();
    // Spawns one volley from every muzzle as the muzzles stand now.
    void SpawnVolley();
    void ShakeCamera() const;
    void PlayFlashes() const;
};

} // namespace game
