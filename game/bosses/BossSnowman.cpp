#include "game/bosses/BossSnowman.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/LandingSpot.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kCyclePause = 1.5f;

// Aimed streams: volleys of bullets on one heading at rising speeds.
constexpr int kNormalStreams = 5;
constexpr int kHardStreams = 7;
constexpr float kNormalSpread = 20.0f;
constexpr float kHardSpread = 30.0f;
constexpr float kStreamSpeedStep = 1.2f;
constexpr float kVolleyInterval = 0.2f;
constexpr float kAfterAttack = 0.5f;

constexpr float kChargeWindUp = 1.0f;
constexpr float kChargeTime = 2.0f;
constexpr float kTrailInterval = 0.125f;
constexpr float kTrailSpeed = 2.5f;
constexpr float kWarningSpacing = 2.5f;
constexpr int kMaxWarningSparkles = 16;
constexpr float kWarningInterval = 0.1f;

constexpr float kLeapWindUp = 0.75f;
constexpr float kLeapTime = 1.5f;
constexpr float kLeapHeight = 50.0f;
constexpr float kMarkerTime = 1.0f;
constexpr float kLandingStartRadius = 4.0f;
constexpr float kLandingRadiusGrowth = 0.5f;

constexpr int kRingBullets = 15;
constexpr float kRingStep = 24.0f;
constexpr float kRingSpeed = 4.0f;
constexpr int kNormalSpray = 18;
constexpr int kHardSpray = 24;
constexpr float kNormalSpraySpeed = 4.0f;
constexpr float kHardSpraySpeed = 6.0f;
constexpr float kSpraySpeedVariation = 2.0f;
// The weapon's pose when it does not aim.
constexpr float kLoweredWeapon = -45.0f;

constexpr std::string_view kChargeSound = "Charge";
constexpr std::string_view kSparkle = "Particle_Shine";
constexpr std::string_view kMarker = "UI_Target";
constexpr std::string_view kSmoke = "Smoke_Big";

template <class T> T* ComponentOf(const engine::Ref<engine::SceneObject>& object) {
    engine::SceneObject* found = object.Get();
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}
} // namespace

void BossSnowman::DeclareFields(engine::ComponentFields<BossSnowman>& fields) {
    fields.Field("m_chargePivot", &BossSnowman::m_chargePivot)
        .Field("m_chargeSprite", &BossSnowman::m_chargeSprite)
        .Field("m_chargeHitMask", &BossSnowman::m_chargeHitMask)
        .Field("m_weaponPivot", &BossSnowman::m_weaponPivot)
        .Field("m_weaponSprite", &BossSnowman::m_weaponSprite);
}

void BossSnowman::OnEnable() {
    // A boss put away mid-leap comes back on the ground and in view.
    m_state = UmbrellaState::None;
    SetChargePose({}, 0.0f);
    ShowSprite(true);
    Boss::OnEnable();
}

engine::Routine BossSnowman::PatternLoop() {
    SetColliderEnabled(true);
    m_state = UmbrellaState::Aiming;
    m_chargeEmitTimer = 0.0f;
    engine::Random& random = GetWorld().GetRandom();
    const engine::Time& time = GetWorld().GetTime();
    while (!CycleEnds()) {
        co_await ScaledWait(kCyclePause);
        const bool hard = HardMode();
        const bool inSight = LineOfSight();
        if (inSight && m_pattern == 0) {
            const int streams = hard ? kHardStreams : kNormalStreams;
            for (int volley = 0; volley < streams; ++volley) {
                PlaySFX(m_fireSfxName);
                PlayFlash(0);
                const float spread =
                    volley == 0 ? 0.0f : random.Range(-1.0f, 1.0f) * (hard ? kHardSpread : kNormalSpread);
                for (int j = 0; j < streams; ++j) {
                    FireBullet(kBullet, SourcePosition(0), m_aimAngle + spread,
                               static_cast<float>(j + 2) * kStreamSpeedStep, 0.0f, 0.0f, 100.0f, 0.0f);
                }
                co_await ScaledWait(kVolleyInterval);
            }
            co_await ScaledWait(kAfterAttack);
            AdvancePattern();
        } else if (inSight) {
            // Charge: wind up behind a row of sparkles, then run along the frozen aim.
            m_state = UmbrellaState::None;
            PlaySFX(kChargeSound);
            SetAnimatorTrigger("ready");
            const engine::Vec2 direction = Utils::DegreesToVector2(m_aimAngle);
            const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
            const auto hit = physics.Raycast(BodyPosition(), direction, m_maxFireRange,
                                             physics.LayerMask({"Wall", "Bound"}));
            StartRoutine(ChargeWarning(direction, hit ? hit->distance : m_maxFireRange));
            co_await ScaledWait(kChargeWindUp);
            SetKinematic(false);
            SetAnimatorTrigger("exit");
            PlaySFX(m_fireSfxName);
            if (hard) {
                StartBurst();
            }
            m_state = UmbrellaState::Charging;
            float timer = kChargeTime;
            m_chargeEmitTimer = 0.0f;
            SetChargePose({}, m_aimAngle - 90.0f);
            while (timer > 0.0f && m_state == UmbrellaState::Charging) {
                timer -= time.DeltaTime();
                co_await engine::NextFrame{};
            }
            SetKinematic(true);
            SetAnimatorTrigger("enter");
            m_state = UmbrellaState::Aiming;
            SetChargePose({}, 0.0f);
            co_await ScaledWait(kAfterAttack);
            AdvancePattern();
        } else {
            // Leap: up out of view, a marker where it will land, and down next to the player.
            m_state = UmbrellaState::None;
            PlaySFX(kChargeSound);
            SetAnimatorTrigger("ready");
            co_await ScaledWait(kLeapWindUp);
            SetKinematic(false);
            SetColliderEnabled(false);
            SetAnimatorTrigger("exit");
            PlaySFX(m_fireSfxName);
            if (hard) {
                StartBurst();
            }
            float timer = kLeapTime;
            SetChargePose({}, 0.0f);
            while (timer > 0.0f) {
                timer -= time.DeltaTime();
                SetChargePose({0.0f, kLeapHeight - kLeapHeight * timer / kLeapTime, 0.0f}, 0.0f);
                co_await engine::NextFrame{};
            }
            const engine::Vec2 landing = LandingPoint();
            m_target = SpawnPooled(kMarker, landing);
            ShowSprite(false);
            co_await engine::WaitForSeconds{kMarkerTime};
            Teleport(landing);
            timer = kLeapTime;
            while (timer > 0.0f) {
                timer -= time.DeltaTime();
                SetChargePose({0.0f, kLeapHeight * timer / kLeapTime, 0.0f}, 180.0f);
                co_await engine::NextFrame{};
            }
            SetColliderEnabled(true);
            ReleaseTarget();
            SetKinematic(true);
            SetAnimatorTrigger("enter");
            m_state = UmbrellaState::Aiming;
            SetChargePose({}, 0.0f);
            FinishBurst();
            ShowSprite(true);
            co_await ScaledWait(kAfterAttack);
        }
    }
}

engine::Vec2 BossSnowman::LandingPoint() {
    LandingSpot search{PlayerPosition(), kLandingStartRadius, kLandingRadiusGrowth};
    search.tryCentreFirst = true;
    // Without a free spot near the player, the boss comes down where it took off.
    return search.Find(GetWorld(), GameScene()).value_or(BodyPosition());
}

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
            weapon->m_flipY = player.x < at.x;
        }
    } else {
        if (pivot != nullptr) {
            pivot->GetTransform().SetLocalRotation(kLoweredWeapon);
        }
        if (weapon != nullptr) {
            weapon->m_flipY = false;
        }
    }
    if (m_state == UmbrellaState::Charging && HardMode()) {
        m_chargeEmitTimer -= GetWorld().GetTime().DeltaTime();
        if (m_chargeEmitTimer <= 0.0f) {
            m_chargeEmitTimer = kTrailInterval;
            FireBullet(kBullet, SourcePosition(1), GetWorld().GetRandom().Range(0.0f, 360.0f), kTrailSpeed,
                       0.0f, 0.0f, 100.0f, 0.0f);
        }
    }
}

void BossSnowman::FixedUpdate() {
    Boss::FixedUpdate();
    if (!m_dead && m_state == UmbrellaState::Charging && m_rb != nullptr) {
        const float step = GetWorld().GetTime().DeltaTime();
        m_rb->MovePosition(m_rb->Position() + Utils::DegreesToVector2(m_aimAngle) * (step * kChargeSpeed));
    }
}

void BossSnowman::OnCollisionBegin(const engine::Collision& collision) {
    Boss::OnCollisionBegin(collision);
    if (m_state != UmbrellaState::Charging) {
        return;
    }
    const int layer = collision.GetObject().Layer();
    const uint16_t blocking = engine::PhysicsWorld::Of(GetWorld()).LayerMask({"Wall", "Bound"});
    if (layer >= 0 && layer < 16 && (blocking & (1u << layer)) != 0) {
        m_state = UmbrellaState::Aiming;
        FinishBurst();
    }
}

engine::Routine BossSnowman::ChargeWarning(engine::Vec2 direction, float distance) {
    // Halves round to the even neighbour.
    const int sparkles =
        std::clamp(static_cast<int>(std::nearbyint(distance / kWarningSpacing)), 1, kMaxWarningSparkles);
    const engine::Vec2 step = direction.Normalized() * kWarningSpacing;
    for (int i = 0; i < sparkles; ++i) {
        SpawnPooled(kSparkle, GetTransform().Position().XY() + step * static_cast<float>(i + 1));
        co_await engine::WaitForSeconds{kWarningInterval};
    }
}

void BossSnowman::StartBurst() {
    const float base = GetWorld().GetRandom().Range(0.0f, 360.0f);
    const engine::Vec2 at = GetTransform().Position().XY();
    for (int k = 0; k < kRingBullets; ++k) {
        const float theta = base + kRingStep * static_cast<float>(k);
        FireBullet(kBullet, engine::Vec3{at + Utils::DegreesToVector2(theta), 0.0f}, theta, kRingSpeed, 0.0f,
                   0.0f, 100.0f, 0.0f);
    }
}

void BossSnowman::FinishBurst() {
    const engine::Vec2 at = GetTransform().Position().XY();
    SpawnPooled(kSmoke, at);
    const bool hard = HardMode();
    engine::Random& random = GetWorld().GetRandom();
    const int bullets = hard ? kHardSpray : kNormalSpray;
    for (int k = 0; k < bullets; ++k) {
        const float theta = random.Range(0.0f, 360.0f);
        const float speed = (hard ? kHardSpraySpeed : kNormalSpraySpeed) +
                            random.Range(-kSpraySpeedVariation, kSpraySpeedVariation);
        FireBullet(kBullet, engine::Vec3{at + Utils::DegreesToVector2(theta), 0.0f}, theta, speed, 0.0f, 0.0f,
                   100.0f, 0.0f);
    }
    if (hard) {
        StartBurst();
    }
}

void BossSnowman::OnDeath() {
    Boss::OnDeath();
    if (engine::SceneObject* pivot = m_weaponPivot.Get()) {
        pivot->GetTransform().SetLocalRotation(kLoweredWeapon);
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

void BossSnowman::ReleaseTarget() {
    if (engine::SceneObject* marker = m_target.Get()) {
        marker->SetActive(false);
    }
    m_target = nullptr;
}

} // namespace game
