/*
 * Runs what bosses share in a fight: health that grows with the level, the start and stop of the
 * attack routine, and the helpers that attacks are built from. Activation sets the health,
 * publishes BossSpawned and then starts PatternLoop, keeping the handle that OnDeath needs to stop
 * it; BossKilled goes out later, from OnDeathDisable. Muzzles and flashes are looked up by index,
 * and a missing muzzle, flash, animator or player leads to a fallback value or a skipped step.
 */
#include "game/bosses/Boss.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioNameChecks.h"
#include "game/camera/ZoomCamera2D.h"
#include "game/combat/Projectile.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/core/RunEvents.h"
#include "game/core/Utils.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
constexpr std::string_view kPoolPrefix = "Boss_";
} // namespace

Boss::Boss() {
    m_projectile = "Projectile_02";
}

// m_pattern and the routine handle are not declared here because each activation sets them anew.
void Boss::DeclareFields(engine::ComponentFields<Boss>& fields) {
    fields.Field("m_additionalHealthPerLevel", &Boss::m_additionalHealthPerLevel)
        .Field("m_cyclePause", &Boss::m_cyclePause)
        .Field("m_bulletMaxSpeed", &Boss::m_bulletMaxSpeed)
        .Field("m_chargeSfxName", &Boss::m_chargeSfxName, SoundName)
        .Field("m_marker", &Boss::m_marker, PoolName);
}

void Boss::OnEnable() {
    Enemy::OnEnable();
    m_pattern = 0;
    const RoundState* round = GameScene(GetWorld());
    const int64_t level = round != nullptr ? round->Level() : 0;
    // Summed in 64 bits so that a total past the 32-bit range reaches the clamp instead of
    // wrapping. With 100 base health and 20 per level, level 3 gives 160; the lower bound of 1
    // holds even if the per-level value is negative.
    const int64_t health = static_cast<int64_t>(m_maxHealth) + level * m_additionalHealthPerLevel;
    m_health = m_currentMaxHealth =
        static_cast<int32_t>(std::clamp<int64_t>(health, 1, std::numeric_limits<int32_t>::max()));
    GetWorld().Channel().Publish(BossSpawned{TableName(), level, m_health});
    m_patternLoopCoroutine = StartRoutine(PatternLoop());
}

// Stops just the routine started in OnEnable, so an attack must run inside PatternLoop to end with
// the boss.
void Boss::OnDeath() {
    Enemy::OnDeath();
    StopRoutine(m_patternLoopCoroutine);
}

// Without a round no BossKilled is published, whereas OnEnable still announces the boss, at level
// 0.
void Boss::OnDeathDisable() {
    const RoundState* round = GameScene(GetWorld());
    if (round == nullptr) {
        return;
    }
    GetWorld().Channel().Publish(BossKilled{TableName(), round->Level(), BodyPosition()});
}

engine::Routine Boss::PatternLoop() {
    co_await engine::NextFrame{};
}

bool Boss::CycleEnds() const {
    return !GetObject().IsActiveInHierarchy() || GameOver();
}

// An index past the end and an empty slot are treated alike, so an attack may ask for a muzzle the
// template lacks.
engine::Vec3 Boss::SourcePosition(size_t index) const {
    const engine::SceneObject* source = index < m_sources.size() ? m_sources[index].Get() : nullptr;
    return source != nullptr ? source->GetTransform().Position() : engine::Vec3{BodyPosition()};
}

float Boss::SourceAngle(size_t index) const {
    const engine::SceneObject* source = index < m_sources.size() ? m_sources[index].Get() : nullptr;
    return source != nullptr ? Utils::Vector2ToDegrees(source->GetTransform().Right()) : 0.0f;
}

void Boss::PlayFlash(size_t index) const {
    if (engine::ParticleSystem* flash = index < m_flashes.size() ? m_flashes[index].Get() : nullptr) {
        flash->Play();
    }
}

// The name is stored even when there is no animator to receive it.
void Boss::SetAnimatorTrigger(std::string_view trigger) {
    m_animatorTrigger = trigger;
    engine::SceneObject* animated = m_animator.Get();
    if (auto* animator = animated != nullptr ? animated->GetComponent<engine::Animator>() : nullptr) {
        animator->SetTrigger(trigger);
    }
}

// Returns null when nothing was spawned or the object has no Projectile, so callers must check
// before using the result. In the second case the object stays in the world without the speeds
// given here.
Projectile* Boss::FireBullet(std::string_view name, engine::Vec3 position, float degrees, float speed,
                             float acceleration, float minSpeed, float maxSpeed, float turnSpeed) const {
    engine::SceneObject* shot = SpawnPooled(GetWorld(), name, position.XY(), degrees, position.z);
    Projectile* flight = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr;
    if (flight != nullptr) {
        flight->OverrideSpeed(speed, acceleration, minSpeed, maxSpeed, turnSpeed);
    }
    return flight;
}

Projectile* Boss::FireSteadyBullet(engine::Vec3 position, float degrees, float speed) const {
    return FireBullet(m_projectile, position, degrees, speed, 0.0f, 0.0f, m_bulletMaxSpeed, 0.0f);
}

engine::Vec2 Boss::PlayerPosition() const {
    const DamageableEntity* player = TargetPlayer();
    return player != nullptr ? player->GetTransform().Position().XY() : BodyPosition();
}

// Object and physics body are both moved, so that the two agree at once; the object's depth is
// reset to 0.
void Boss::Teleport(engine::Vec2 position) {
    GetTransform().SetPosition(engine::Vec3{position, 0.0f});
    if (m_rb != nullptr) {
        m_rb->SetPosition(position);
    }
}

// "Boss_Tessik" becomes "Tessik"; a name without the prefix is returned whole.
std::string_view Boss::TableName() const {
    std::string_view name = GetObject().Name();
    if (name.starts_with(kPoolPrefix)) {
        name.remove_prefix(kPoolPrefix.size());
    }
    return name;
}

} // namespace game
