#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/bosses/Boss.h"

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

// A boss that holds a weapon on the player: aimed streams of bullets, a charge in a straight line
// after a row of warning sparkles, ended by the first wall or bound in a burst of bullets, and, when
// the player is out of sight, a leap into the air that comes down next to the player. In hard mode
// every charge and leap starts with a ring of bullets and a charge sheds bullets as it goes.
class BossSnowman : public Boss {
public:
    enum class UmbrellaState : int32_t { None = 0, Aiming = 1, Charging = 2 };

    static constexpr float kChargeSpeed = 20.0f;

    // The charge effect: turned along a charge, raised and lowered in a leap. The boss's own sprite
    // rides on it too, so the boss is seen to jump.
    engine::Ref<engine::SceneObject> m_chargePivot;
    // The charge effect's sprite, shown while the boss charges or leaps.
    engine::Ref<engine::SceneObject> m_chargeSprite;
    // Takes m_hitMask's colour every frame, so the charge effect flashes with the boss.
    engine::Ref<engine::SceneObject> m_chargeHitMask;
    engine::Ref<engine::SceneObject> m_weaponPivot;
    engine::Ref<engine::SceneObject> m_weaponSprite;

    // The landing marker during a leap.
    engine::Ref<engine::SceneObject> m_target;
    UmbrellaState m_state = UmbrellaState::None;
    float m_chargeEmitTimer = 0.0f;

    static void DeclareFields(engine::ComponentFields<BossSnowman>& fields);

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionBegin(const engine::Collision& collision) override;

    // Lays a row of sparkles along the coming charge, one every 2.5 units up to distance (1 to 16).
    engine::Routine ChargeWarning(engine::Vec2 direction, float distance);
    // A ring of 15 bullets.
    void StartBurst();
    // Smoke and a spray of random bullets (and in hard mode another ring of 15).
    void FinishBurst();

protected:
    engine::Routine PatternLoop() override;
    void OnDeath() override;

private:
    void SetKinematic(bool kinematic);
    void SetColliderEnabled(bool enabled);
    void ShowSprite(bool shown);
    void SetChargePose(engine::Vec3 position, float degrees);
    void ReleaseTarget();
    // Where a leap comes down: next to the player, clear of walls and bounds.
    engine::Vec2 LandingPoint();
};

} // namespace game
