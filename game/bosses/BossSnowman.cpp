/*
 * Runs the boss's fight as one coroutine, PatternLoop, with the frame, physics and collision
 * callbacks working in between. They meet in m_state: while it is Aiming, Update keeps m_aimAngle
 * on the player; while it is Charging, FixedUpdate moves the body along that angle and
 * OnCollisionBegin watches for a wall. The loop must therefore leave Aiming before it takes the
 * heading of a charge. A collision ends the charge by changing m_state, which the loop notices
 * when it next resumes.
 */
#include "game/bosses/BossSnowman.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioServices.h"
#include "game/bosses/LandingSpot.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Walls met at less than about 15 degrees from the charge's line are grazed, not run into.
constexpr float kGrazingCosine = 0.25f;

// Gives null both when the reference yields no object and when the object has no T, so callers
// need a single test.
template <class T> T* ComponentOf(const engine::Ref<engine::SceneObject>& object) {
    engine::SceneObject* found = object.Get();
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}
} // namespace

BossSnowman::BossSnowman() {
    m_cyclePause = 1.5f;
}

// Some limits protect the code that uses the fields: m_leapTime and m_warningSpacing are divisors,
// and m_maxWarningSparkles must be at least 1 because it is the upper bound of a std::clamp that
// starts at 1. m_target, m_state and m_chargeEmitTimer are left out, being state of a running
// fight.
void BossSnowman::DeclareFields(engine::ComponentFields<BossSnowman>& fields) {
    fields.Field("m_chargePivot", &BossSnowman::m_chargePivot)
        .Field("m_chargeSprite", &BossSnowman::m_chargeSprite)
        .Field("m_chargeHitMask", &BossSnowman::m_chargeHitMask)
        .Field("m_weaponPivot", &BossSnowman::m_weaponPivot)
        .Field("m_weaponSprite", &BossSnowman::m_weaponSprite)
        .Field("m_streams", &BossSnowman::m_streams, engine::InRange<0, 100>)
        .Field("m_streamsHard", &BossSnowman::m_streamsHard, engine::InRange<0, 100>)
        .Field("m_streamSpread", &BossSnowman::m_streamSpread)
        .Field("m_streamSpreadHard", &BossSnowman::m_streamSpreadHard)
        .Field("m_streamSpeed", &BossSnowman::m_streamSpeed)
        .Field("m_streamSpeedStep", &BossSnowman::m_streamSpeedStep)
        .Field("m_volleyInterval", &BossSnowman::m_volleyInterval)
        .Field("m_afterAttack", &BossSnowman::m_afterAttack)
        .Field("m_chargeWindUp", &BossSnowman::m_chargeWindUp)
        .Field("m_chargeTime", &BossSnowman::m_chargeTime)
        .Field("m_chargeSpeed", &BossSnowman::m_chargeSpeed)
        .Field("m_trailInterval", &BossSnowman::m_trailInterval, engine::Positive)
        .Field("m_trailSpeed", &BossSnowman::m_trailSpeed)
        .Field("m_warningSpacing", &BossSnowman::m_warningSpacing, engine::Positive)
        .Field("m_maxWarningSparkles", &BossSnowman::m_maxWarningSparkles, engine::InRange<1, 1000>)
        .Field("m_warningInterval", &BossSnowman::m_warningInterval)
        .Field("m_sparkle", &BossSnowman::m_sparkle, PoolName)
        .Field("m_leapWindUp", &BossSnowman::m_leapWindUp)
        .Field("m_leapTime", &BossSnowman::m_leapTime, engine::Positive)
        .Field("m_leapHeight", &BossSnowman::m_leapHeight)
        .Field("m_markerTime", &BossSnowman::m_markerTime)
        .Field("m_landingRadius", &BossSnowman::m_landingRadius)
        .Field("m_landingRadiusGrowth", &BossSnowman::m_landingRadiusGrowth)
        .Field("m_landingClearance", &BossSnowman::m_landingClearance, engine::Positive)
        .Field("m_burstRingBullets", &BossSnowman::m_burstRingBullets, engine::InRange<0, 1000>)
        .Field("m_burstRingStep", &BossSnowman::m_burstRingStep)
        .Field("m_burstRingSpeed", &BossSnowman::m_burstRingSpeed)
        .Field("m_sprayBullets", &BossSnowman::m_sprayBullets, engine::InRange<0, 1000>)
        .Field("m_sprayBulletsHard", &BossSnowman::m_sprayBulletsHard, engine::InRange<0, 1000>)
        .Field("m_spraySpeed", &BossSnowman::m_spraySpeed)
        .Field("m_spraySpeedHard", &BossSnowman::m_spraySpeedHard)
        .Field("m_spraySpeedVariation", &BossSnowman::m_spraySpeedVariation)
        .Field("m_smoke", &BossSnowman::m_smoke, PoolName)
        .Field("m_loweredWeaponAngle", &BossSnowman::m_loweredWeaponAngle);
}

void BossSnowman::OnEnable() {
    // A boss put away mid-leap comes back on the ground and in view.
    m_state = UmbrellaState::None;
    // The reset precedes Boss::OnEnable, so whatever the base does finds the pose already at rest.
    SetChargePose({}, 0.0f);
    ShowSprite(true);
    Boss::OnEnable();
}

// Each cycle pauses, then chooses by sight: with the player in view, m_pattern 0 fires streams and
// another value charges; out of view, the boss leaps. The leap does not call AdvancePattern, so it
// leaves the place in that sequence alone.
engine::Routine BossSnowman::PatternLoop() {
    SetColliderEnabled(true);
    m_state = UmbrellaState::Aiming;
    m_chargeEmitTimer = 0.0f;
    engine::Random& random = GetWorld().GetRandom();
    const engine::Time& time = GetWorld().GetTime();
    while (!CycleEnds()) {
        co_await CyclePause();
        // Mode and sight are sampled once, after the pause, so the attack chosen here keeps its
        // kind and counts to the end.
        const bool hard = HardMode();
        const bool inSight = LineOfSight();
        if (inSight && m_pattern == 0) {
            const int32_t streams = hard ? m_streamsHard : m_streams;
            // One number counts both the volleys and the bullets in each, so the total is its
            // square: 5 gives 25 bullets, 7 gives 49. m_state stays Aiming, so each volley starts
            // from the angle Update has reached by then.
            for (int32_t volley = 0; volley < streams; ++volley) {
                PlaySFX(GetWorld(), m_fireSfxName);
                PlayFlash(0);
                const float spread =
                    volley == 0 ? 0.0f
                                : random.Range(-1.0f, 1.0f) * (hard ? m_streamSpreadHard : m_streamSpread);
                // Nothing waits inside this loop: a volley leaves at once and strings out by
                // speed, by default 2.4, 3.6, 4.8, 6.0 and 7.2.
                for (int32_t j = 0; j < streams; ++j) {
                    FireSteadyBullet(SourcePosition(0), m_aimAngle + spread,
                                     m_streamSpeed + m_streamSpeedStep * static_cast<float>(j));
                }
                co_await ScaledWait(m_volleyInterval);
            }
            co_await ScaledWait(m_afterAttack);
            AdvancePattern();
        } else if (inSight) {
            // Charge: wind up behind a row of sparkles, then run along the frozen aim.
            m_state = UmbrellaState::None;
            PlaySFX(GetWorld(), m_chargeSfxName);
            SetAnimatorTrigger("ready");
            // Update no longer turns m_aimAngle now that Aiming is left, so the sparkles, the
            // effect's pose and the run share one heading.
            const engine::Vec2 direction = Utils::DegreesToVector2(m_aimAngle);
            const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
            const auto hit = physics.Raycast(BodyPosition(), direction, m_maxFireRange,
                                             physics.LayerMask({"Wall", "Bound"}));
            // A routine of its own, so the row grows while the wind-up below counts down. Without
            // a wall or bound in range, the row is sized for m_maxFireRange.
            StartRoutine(ChargeWarning(direction, hit ? hit->distance : m_maxFireRange));
            co_await ScaledWait(m_chargeWindUp);
            SetKinematic(false);
            SetAnimatorTrigger("exit");
            PlaySFX(GetWorld(), m_fireSfxName);
            if (hard) {
                StartBurst();
            }
            m_state = UmbrellaState::Charging;
            float timer = m_chargeTime;
            m_chargeEmitTimer = 0.0f;
            // The effect points up at 0 degrees, as in the rise of the leap, hence the 90: an aim
            // of 90 gives 0, an aim of 0 gives -90.
            SetChargePose({}, m_aimAngle - 90.0f);
            // Ends on the time limit or when OnCollisionBegin changes m_state, whichever comes
            // first. By default 2 seconds at 20 units per second allow about 40 units.
            while (timer > 0.0f && m_state == UmbrellaState::Charging) {
                timer -= time.DeltaTime();
                co_await engine::NextFrame{};
            }
            SetKinematic(true);
            SetAnimatorTrigger("enter");
            // Already set if a wall ended the charge; after a timeout this is what stops
            // FixedUpdate from moving the boss on.
            m_state = UmbrellaState::Aiming;
            SetChargePose({}, 0.0f);
            co_await ScaledWait(m_afterAttack);
            AdvancePattern();
        } else {
            // Leap: up out of view, a marker where it will land, and down next to the player.
            m_state = UmbrellaState::None;
            PlaySFX(GetWorld(), m_chargeSfxName);
            SetAnimatorTrigger("ready");
            co_await ScaledWait(m_leapWindUp);
            SetKinematic(false);
            SetColliderEnabled(false);
            SetAnimatorTrigger("exit");
            PlaySFX(GetWorld(), m_fireSfxName);
            if (hard) {
                StartBurst();
            }
            float timer = m_leapTime;
            SetChargePose({}, 0.0f);
            while (timer > 0.0f) {
                timer -= time.DeltaTime();
                // The height grows as the timer runs out: with 50 units and 1.5 seconds, a timer
                // of 0.75 gives 50 - 25 = 25. This moves the pivot, not the body.
                SetChargePose({0.0f, m_leapHeight - m_leapHeight * timer / m_leapTime, 0.0f}, 0.0f);
                co_await engine::NextFrame{};
            }
            // Chosen once, when the rise ends. Marker and landing share this point, so the player
            // has m_markerTime plus the fall to get away from it.
            const engine::Vec2 landing = LandingPoint();
            m_target = SpawnPooled(GetWorld(), m_marker, landing);
            // The weapon disappears too, since Update copies the body sprite's visibility to it.
            ShowSprite(false);
            co_await engine::WaitForSeconds{m_markerTime};
            // The pivot is still at the top here, so the body changes place first and the fall
            // then starts above the new spot.
            Teleport(landing);
            timer = m_leapTime;
            while (timer > 0.0f) {
                timer -= time.DeltaTime();
                SetChargePose({0.0f, m_leapHeight * timer / m_leapTime, 0.0f}, 180.0f);
                co_await engine::NextFrame{};
            }
            SetColliderEnabled(true);
            ReleaseTarget();
            SetKinematic(true);
            SetAnimatorTrigger("enter");
            m_state = UmbrellaState::Aiming;
            // The timer can end a little below zero, which leaves the pivot slightly under the
            // ground; this puts it back and turns the effect upright.
            SetChargePose({}, 0.0f);
            FinishBurst();
            ShowSprite(true);
            co_await ScaledWait(m_afterAttack);
        }
    }
}

// The player's own position is tried before the area around it. The rise moved the pivot alone, so
// BodyPosition() still gives the take-off spot as the fallback.
engine::Vec2 BossSnowman::LandingPoint() {
    LandingSpot search{PlayerPosition(), m_landingRadius, m_landingRadiusGrowth, m_landingClearance};
    search.tryCentreFirst = true;
    // Only when no spot of the player's side of the arena is free does the boss come down where it
    // took off.
    return search.Find(GetWorld(), GameScene(GetWorld())).value_or(BodyPosition());
}

// The visibility updates come before the m_dead test so that death also switches the charge effect
// off. Aiming comes after it, so the weapon stays as OnDeath lowered it.
void BossSnowman::Update() {
    Boss::Update();
    const auto* hitMask = ComponentOf<engine::SpriteRenderer>(m_hitMask);
    if (auto* chargeMask = ComponentOf<engine::SpriteRenderer>(m_chargeHitMask); chargeMask != nullptr) {
        chargeMask->m_color = hitMask != nullptr ? hitMask->m_color : m_spriteColor;
    }
    // The charge effect shows while the boss is on the move (charging or in a leap).
    if (auto* charge = ComponentOf<engine::SpriteRenderer>(m_chargeSprite)) {
        charge->SetEnabled(!m_dead && m_rb != nullptr && !m_rb->IsKinematic());
    }
    const auto* body = ComponentOf<engine::SpriteRenderer>(m_spriteRenderer);
    auto* weapon = ComponentOf<engine::SpriteRenderer>(m_weaponSprite);
    if (weapon != nullptr && body != nullptr) {
        weapon->SetEnabled(body->IsEnabled());
    }
    if (m_dead) {
        return;
    }
    engine::SceneObject* pivot = m_weaponPivot.Get();
    if (m_state == UmbrellaState::Aiming) {
        const engine::Vec2 player = PlayerPosition();
        const engine::Vec2 at = GetTransform().Position().XY();
        m_aimAngle = Utils::Vector2ToDegrees(player - at);
        if (pivot != nullptr) {
            pivot->GetTransform().SetLocalRotation(m_aimAngle);
        }
        if (weapon != nullptr) {
            // A player straight to the left means a rotation of 180 degrees, which would show the
            // weapon upside down; the flip rights it.
            weapon->m_flipY = player.x < at.x;
        }
    } else {
        if (pivot != nullptr) {
            pivot->GetTransform().SetLocalRotation(m_loweredWeaponAngle);
        }
        if (weapon != nullptr) {
            weapon->m_flipY = false;
        }
    }
    if (m_state == UmbrellaState::Charging && HardMode()) {
        m_chargeEmitTimer -= GetWorld().GetTime().DeltaTime();
        if (m_chargeEmitTimer <= 0.0f) {
            // Set to the full interval rather than added to what is left, so a late frame's excess
            // is dropped and no frame sheds more than one bullet.
            m_chargeEmitTimer = m_trailInterval;
            FireSteadyBullet(SourcePosition(1), GetWorld().GetRandom().Range(0.0f, 360.0f), m_trailSpeed);
        }
    }
}

void BossSnowman::FixedUpdate() {
    Boss::FixedUpdate();
    if (!m_dead && m_state == UmbrellaState::Charging && m_rb != nullptr) {
        const float step = GetWorld().GetTime().DeltaTime();
        // With a step of 0.02 seconds, the default speed moves the body 20 × 0.02 = 0.4 units.
        m_rb->MovePosition(m_rb->Position() + Utils::DegreesToVector2(m_aimAngle) * (step * m_chargeSpeed));
    }
}

void BossSnowman::OnCollisionBegin(const engine::Collision& collision) {
    Boss::OnCollisionBegin(collision);
    if (m_state != UmbrellaState::Charging) {
        return;
    }
    const int layer = collision.GetObject().Layer();
    const uint16_t blocking = engine::PhysicsWorld::Of(GetWorld()).LayerMask({"Wall", "Bound"});
    // The range test keeps the shift inside the 16-bit mask; a layer outside it counts as not
    // blocking.
    if (layer >= 0 && layer < 16 && (blocking & (1u << layer)) != 0 && RunsInto(collision)) {
        // Ends the loop in PatternLoop and makes later contacts return above, so one charge bursts
        // once. A charge that merely times out does not come through here.
        m_state = UmbrellaState::Aiming;
        FinishBurst();
    }
}

bool BossSnowman::RunsInto(const engine::Collision& collision) const {
    // A boss that starts a charge standing against a wall touches it again as its body wakes; only
    // a wall ahead ends the charge. The normals point from the wall toward the boss, so a wall ahead
    // faces against the charge; one met at a graze is slid along.
    const engine::Vec2 heading = Utils::DegreesToVector2(m_aimAngle);
    // With a heading of (1, 0), a wall straight ahead has the normal (-1, 0) and gives -1, which
    // counts; one met at 10 degrees gives about -0.17 and does not. One contact ahead is enough,
    // and no contacts give false.
    for (int i = 0; i < collision.contactCount; ++i) {
        if (engine::Vec2::Dot(collision.GetContact(i).normal, heading) < -kGrazingCosine) {
            return true;
        }
    }
    return false;
}

// With a spacing of 2.5, a distance of 11.25 is 4.5 spacings and gives 4 sparkles, 8.75 is 3.5 and
// also gives 4, and 1 rounds to 0 but is raised to 1. The default cap of 16 is reached at 40
// units.
engine::Routine BossSnowman::ChargeWarning(engine::Vec2 direction, float distance) {
    // Halves round to the even neighbour.
    const int sparkles = std::clamp(static_cast<int32_t>(std::nearbyint(distance / m_warningSpacing)), 1,
                                    m_maxWarningSparkles);
    const engine::Vec2 step = direction.Normalized() * m_warningSpacing;
    for (int32_t i = 0; i < sparkles; ++i) {
        SpawnPooled(GetWorld(), m_sparkle, GetTransform().Position().XY() + step * static_cast<float>(i + 1));
        co_await engine::WaitForSeconds{m_warningInterval};
    }
}

// By default 15 bullets × 24 degrees = 360 close the circle evenly, so count and step must be
// changed together. The random base turns the gaps each time. One angle gives both place and
// heading, so the bullets fly outward.
void BossSnowman::StartBurst() {
    const float base = GetWorld().GetRandom().Range(0.0f, 360.0f);
    const engine::Vec2 at = GetTransform().Position().XY();
    for (int32_t k = 0; k < m_burstRingBullets; ++k) {
        const float theta = base + m_burstRingStep * static_cast<float>(k);
        FireSteadyBullet(engine::Vec3{at + Utils::DegreesToVector2(theta), 0.0f}, theta, m_burstRingSpeed);
    }
}

// Centred on the boss's present position, so a leap must teleport before calling this. By default
// it fires 18 bullets, or 24 + 15 = 39 in hard mode.
void BossSnowman::FinishBurst() {
    const engine::Vec2 at = GetTransform().Position().XY();
    SpawnPooled(GetWorld(), m_smoke, at);
    const bool hard = HardMode();
    engine::Random& random = GetWorld().GetRandom();
    const int32_t bullets = hard ? m_sprayBulletsHard : m_sprayBullets;
    for (int32_t k = 0; k < bullets; ++k) {
        const float theta = random.Range(0.0f, 360.0f);
        // The defaults give speeds from 2 to 6, and from 4 to 8 in hard mode.
        const float speed = (hard ? m_spraySpeedHard : m_spraySpeed) +
                            random.Range(-m_spraySpeedVariation, m_spraySpeedVariation);
        FireSteadyBullet(engine::Vec3{at + Utils::DegreesToVector2(theta), 0.0f}, theta, speed);
    }
    if (hard) {
        StartBurst();
    }
}

// Update returns early for a dead boss, so the weapon is lowered here. Releasing the marker covers
// a death between its appearance and the landing.
void BossSnowman::OnDeath() {
    Boss::OnDeath();
    if (engine::SceneObject* pivot = m_weaponPivot.Get()) {
        pivot->GetTransform().SetLocalRotation(m_loweredWeaponAngle);
    }
    if (auto* weapon = ComponentOf<engine::SpriteRenderer>(m_weaponSprite)) {
        weapon->m_flipY = false;
    }
    SetChargePose({}, 0.0f);
    m_state = UmbrellaState::None;
    ReleaseTarget();
}

void BossSnowman::SetKinematic(bool kinematic) {
    if (m_rb != nullptr) {
        m_rb->SetKinematic(kinematic);
    }
}

void BossSnowman::SetColliderEnabled(bool enabled) {
    if (m_collider != nullptr) {
        m_collider->SetEnabled(enabled);
    }
}

void BossSnowman::ShowSprite(bool shown) {
    if (auto* body = ComponentOf<engine::SpriteRenderer>(m_spriteRenderer)) {
        body->SetEnabled(shown);
    }
}

void BossSnowman::SetChargePose(engine::Vec3 position, float degrees) {
    if (engine::SceneObject* pivot = m_chargePivot.Get()) {
        pivot->GetTransform().SetLocalPosition(position);
        pivot->GetTransform().SetLocalRotation(degrees);
    }
}

// Forgetting the marker makes a second call harmless: it cannot switch off an object that the pool
// may since have handed out again.
void BossSnowman::ReleaseTarget() {
    if (engine::SceneObject* marker = m_target.Get()) {
        marker->SetActive(false);
    }
    m_target = nullptr;
}

} // namespace game
