#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/bosses/Boss.h"
#include "game/core/CodeNames.h"

#include <cstdint>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

// Defaults of BossSnowman's fields that name a pool or a sound, checked at load like every such name.
inline const std::string kBossSnowmanSparkle = DeclareCodeName(NameTable::ObjectPool, "Particle_Shine");
inline const std::string kBossSnowmanSmoke = DeclareCodeName(NameTable::ObjectPool, "Smoke_Big");

// A boss that holds a weapon on the player: aimed streams of bullets, a charge in a straight line
// after a row of warning sparkles, ended by the first wall or bound in a burst of bullets, and, when
// the player is out of sight, a leap into the air that comes down next to the player. In hard mode
// every charge and leap starts with a ring of bullets and a charge sheds bullets as it goes.
class BossSnowman : public Boss {
public:
    enum class UmbrellaState : int32_t { None = 0, Aiming = 1, Charging = 2 };

    BossSnowman();

    // The charge effect: turned along a charge, raised and lowered in a leap. The boss's own sprite
    // rides on it too, so the boss is seen to jump.
    engine::Ref<engine::SceneObject> m_chargePivot;
    // The charge effect's sprite, shown while the boss charges or leaps.
    engine::Ref<engine::SceneObject> m_chargeSprite;
    // Takes m_hitMask's colour every frame, so the charge effect flashes with the boss.
    engine::Ref<engine::SceneObject> m_chargeHitMask;
    engine::Ref<engine::SceneObject> m_weaponPivot;
    engine::Ref<engine::SceneObject> m_weaponSprite;

    // Aimed streams: m_streams volleys (m_streamsHard in hard mode) of as many bullets on one heading,
    // the first straight at the player and the others up to m_streamSpread degrees off, the bullets of
    // a volley at m_streamSpeed, then m_streamSpeedStep faster each; m_volleyInterval seconds apart
    // and a rest of m_afterAttack after this and the charge (both divided by the rate).
    int32_t m_streams = 5;
    int32_t m_streamsHard = 7;
    float m_streamSpread = 20.0f;
    float m_streamSpreadHard = 30.0f;
    float m_streamSpeed = 2.4f;
    float m_streamSpeedStep = 1.2f;
    float m_volleyInterval = 0.2f;
    float m_afterAttack = 0.5f;

    // The charge: m_chargeWindUp seconds (divided by the rate) behind a row of m_sparkle sparkles laid
    // m_warningSpacing apart, m_warningInterval seconds after each other, at most
    // m_maxWarningSparkles of them; then at most m_chargeTime seconds at m_chargeSpeed units per
    // second. In hard mode it sheds a bullet at m_trailSpeed every m_trailInterval seconds.
    float m_chargeWindUp = 1.0f;
    float m_chargeTime = 2.0f;
    float m_chargeSpeed = 20.0f;
    float m_trailInterval = 0.125f;
    float m_trailSpeed = 2.5f;
    float m_warningSpacing = 2.5f;
    int32_t m_maxWarningSparkles = 16;
    float m_warningInterval = 0.1f;
    std::string m_sparkle = kBossSnowmanSparkle;

    // The leap: m_leapWindUp seconds (divided by the rate), m_leapTime seconds up to m_leapHeight,
    // m_markerTime seconds on the marker, m_leapTime seconds down. It comes down where the player is
    // when the rise ends or, when that spot is blocked, within m_landingRadius of them (growing by
    // m_landingRadiusGrowth while blocked), on a spot whose m_landingClearance box is free, anywhere
    // the player can reach (every level up to the current one); failing that, on the free spot
    // nearest the player.
    float m_leapWindUp = 0.75f;
    float m_leapTime = 1.5f;
    float m_leapHeight = 50.0f;
    float m_markerTime = 1.0f;
    float m_landingRadius = 4.0f;
    float m_landingRadiusGrowth = 0.5f;
    engine::Vec2 m_landingClearance{1.0f, 1.0f};

    // The bursts: a ring of m_burstRingBullets, m_burstRingStep degrees apart, at m_burstRingSpeed;
    // a spray of m_sprayBullets (m_sprayBulletsHard) at m_spraySpeed (m_spraySpeedHard) plus or minus
    // m_spraySpeedVariation, with m_smoke where the boss stops.
    int32_t m_burstRingBullets = 15;
    float m_burstRingStep = 24.0f;
    float m_burstRingSpeed = 4.0f;
    int32_t m_sprayBullets = 18;
    int32_t m_sprayBulletsHard = 24;
    float m_spraySpeed = 4.0f;
    float m_spraySpeedHard = 6.0f;
    float m_spraySpeedVariation = 2.0f;
    std::string m_smoke = kBossSnowmanSmoke;
    // The weapon's angle when it does not aim, in degrees.
    float m_loweredWeaponAngle = -45.0f;

    // The landing marker during a leap.
    engine::Ref<engine::SceneObject> m_target;
    UmbrellaState m_state = UmbrellaState::None;
    float m_chargeEmitTimer = 0.0f;

    static void DeclareFields(engine::ComponentFields<BossSnowman>& fields);

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionBegin(const engine::Collision& collision) override;

    // Lays a row of sparkles along the coming charge, one every m_warningSpacing up to distance (at
    // least one, at most m_maxWarningSparkles).
    engine::Routine ChargeWarning(engine::Vec2 direction, float distance);
    // A ring of m_burstRingBullets bullets.
    void StartBurst();
    // Smoke and a spray of random bullets (and in hard mode another ring).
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
    // Whether the charge runs into what it touches (rather than leaving it or grazing it).
    bool RunsInto(const engine::Collision& collision) const;
    // Where a leap comes down: next to the player, clear of walls and bounds.
    engine::Vec2 LandingPoint();
};

} // namespace game
