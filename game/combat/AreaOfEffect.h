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

// A pooled trigger zone (explosion, sword swing, shock wave): during its damage window it damages
// the entities on its target layers once each, and it may destroy or reflect the projectiles it
// touches. It travels along its facing and stays visible after the window until its lifetime ends.
class AreaOfEffect : public PoolableObject {
public:
    enum class ProjectileInteraction : int32_t { None = 0, Destroy = 1, Reflect = 2 };

    int32_t m_damage = 1;
    float m_duration = 0.5f;
    float m_minStartSpeed = 0.0f;
    float m_maxStartSpeed = 0.0f;
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 100.0f;
    float m_acceleration = 0.0f;
    float m_turnSpeed = 0.0f;
    // The layer reflected projectiles are moved to.
    std::string m_layer = "NeutralProjectile";
    std::vector<std::string> m_targetLayers;
    bool m_launch = false;
    bool m_alignHitSourceWithDirection = false;
    ProjectileInteraction m_ProjectileInteraction = ProjectileInteraction::None;
    bool m_faceVelocity = true;
    float m_cameraShakeDuration = 0.0f;
    float m_cameraShakeIntensity = 0.0f;
    std::string m_sfxName;

    engine::Rigidbody2D* m_rb = nullptr;
    // The first collider on the object or its children.
    engine::Collider* m_collider = nullptr;
    // The flight values in force (an area effect travels along its facing whatever its turn rate).
    engine::Flight m_flight;
    float m_timer = 0.0f;
    // Entities damaged since the activation.
    HitLedger m_damagedEntities;

    static void DeclareFields(engine::ComponentFields<AreaOfEffect>& fields);

    void Update() override;
    void OnCreate() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerBegin(engine::Collider& other) override;

    void OverrideSpeed(float speed, float acceleration, float minSpeed, float maxSpeed, float turnSpeed);

protected:
    // The object's +x axis in world space.
    engine::Vec2 Facing() const;
    void StartShakeAndSound();

    CombatLayers m_layers;
    uint16_t m_targetMask = 0;
    int m_reflectLayer = -1;
};

} // namespace game

template <> struct engine::EnumNames<game::AreaOfEffect::ProjectileInteraction> {
    static constexpr std::array<std::string_view, 3> kNames = {"None", "Destroy", "Reflect"};
};
