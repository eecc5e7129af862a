/*
 * Runs a gun's shot cycle around one shared value, m_coolDown. Fire first asks BeginShot, which
 * refuses while the cooldown runs and otherwise restarts it; only then come the sound, the
 * projectiles, the flashes and the camera shake. Update runs the cooldown down in game time, and
 * GetCooldownPercentage turns what is left into a share.
 */
#include "game/player/Weapon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"

namespace game {

namespace {
// Returns an empty string for a usable rate and the error text otherwise. BeginShot divides by the
// rate, so 0 would leave the weapon cooling down forever.
std::string PositiveFireRate(const float& rate) {
    return rate > 0.0f ? std::string() : "m_fireRate must be greater than 0 (shots per second)";
}
} // namespace

void Weapon::DeclareFields(engine::ComponentFields<Weapon>& fields) {
    fields.Field("m_projectile", &Weapon::m_projectile, PoolName)
        .Field("m_sources", &Weapon::m_sources)
        .Field("m_flashes", &Weapon::m_flashes)
        .Field("m_fireRate", &Weapon::m_fireRate, PositiveFireRate)
        .Field("m_projectileAmount", &Weapon::m_projectileAmount, engine::InRange<0, 1000>)
        .Field("m_spread", &Weapon::m_spread)
        .Field("m_auto", &Weapon::m_auto)
        .Field("m_animator", &Weapon::m_animator)
        .Field("m_spriteRenderer", &Weapon::m_spriteRenderer)
        .Field("m_rotate", &Weapon::m_rotate)
        .Field("m_cameraShakeDuration", &Weapon::m_cameraShakeDuration)
        .Field("m_cameraShakeIntensity", &Weapon::m_cameraShakeIntensity)
        .Field("m_sfxName", &Weapon::m_sfxName, SoundName);
}

void Weapon::DeclareActions(engine::ComponentActions<Weapon>& actions) {
    actions.Action("ResetAnimation", &Weapon::ResetAnimation);
}

void Weapon::Update() {
    if (m_coolDown > 0.0f) {
        m_coolDown -= GetWorld().GetTime().DeltaTime();
        // BeginShot refuses any remainder above 0, so a sliver left by rounding would cost a held
        // button one more frame.
        if (m_coolDown <= Utils::kCountdownTolerance) { // a held button shoots on time
            m_coolDown = 0.0f;
        }
    }
}

void Weapon::Fire() {
    if (!BeginShot()) {
        return;
    }
    PlaySFX(GetWorld(), m_sfxName);
    SpawnVolley();
    PlayFlashes();
    ShakeCamera();
}

float Weapon::GetCooldownPercentage() const {
    // Multiplying by the rate equals dividing by the full cooldown: at 4 shots per second it
    // starts at 0.25 s, and 0.125 s left gives 0.5.
    return m_coolDown * m_fireRate;
}

void Weapon::ResetAnimation() {
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("fireEnd");
    }
}

bool Weapon::BeginShot() {
    if (m_coolDown > 0.0f) {
        return false;
    }
    m_coolDown = 1.0f / m_fireRate;
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("fire");
    }
    return true;
}

void Weapon::SpawnVolley() {
    engine::Random& random = GetWorld().GetRandom();
    // The deviation goes to both sides of the muzzle's direction: a spread of 10 turns each
    // projectile by -5 to 5 degrees.
    const float halfSpread = m_spread * 0.5f;
    for (const engine::Ref<engine::SceneObject>& source : m_sources) {
        engine::SceneObject* muzzle = source.Get();
        // A muzzle whose object is gone is passed over; the others still fire.
        if (muzzle == nullptr) {
            continue;
        }
        const engine::Transform& pose = muzzle->GetTransform();
        for (int32_t i = 0; i < m_projectileAmount; ++i) {
            const float angle = pose.Rotation() + random.Range(-halfSpread, halfSpread);
            SpawnPooled(GetWorld(), m_projectile, pose.Position().XY(), angle, pose.Position().z);
        }
    }
}

void Weapon::ShakeCamera() const {
    // A duration of 0, the default, means the weapon asks for no shake.
    if (m_cameraShakeDuration > 0.0f) {
        GetWorld().Channel().Publish(CameraShakeRequested{m_cameraShakeDuration, m_cameraShakeIntensity});
    }
}

void Weapon::PlayFlashes() const {
    for (const engine::Ref<engine::ParticleSystem>& flash : m_flashes) {
        if (engine::ParticleSystem* particles = flash.Get()) {
            particles->Play();
        }
    }
}

} // namespace game
