/*
 * Moves an enemy in the physics step and times its shots in the per-frame step. Activation sets
 * the behaviour, then the hard-mode multipliers, then the first fire interval. SetBehaviour
 * decides whether the body or the navigation agent does the moving, and FixedUpdate keeps that up
 * by reading m_currentBehaviour. The fire cycle runs only for kinds that set m_firesPattern and
 * hands the muzzle point to their FirePattern, which can spawn shots through Shoot or ShootRing.
 * The player and the game-over state are looked up at each use, not cached.
 */
#include "game/combat/Enemy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/AudioServices.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/Projectile.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/core/Utils.h"

#include <cmath>
#include <limits>

namespace game {

void Enemy::DeclareFields(engine::ComponentFields<Enemy>& fields) {
    fields.Field("m_enemyBehaviour", &Enemy::m_enemyBehaviour)
        .Field("m_projectile", &Enemy::m_projectile, PoolName)
        .Field("m_sources", &Enemy::m_sources)
        .Field("m_flashes", &Enemy::m_flashes)
        .Field("m_minFireRange", &Enemy::m_minFireRange)
        .Field("m_maxFireRange", &Enemy::m_maxFireRange)
        .Field("m_fireRate", &Enemy::m_fireRate)
        .Field("m_fireRateHardModeMult", &Enemy::m_fireRateHardModeMult)
        .Field("m_fireIntervalVariation", &Enemy::m_fireIntervalVariation)
        .Field("m_projectileSpeed", &Enemy::m_projectileSpeed)
        .Field("m_projectileSpeedHardModeMult", &Enemy::m_projectileSpeedHardModeMult)
        .Field("m_fireSfxName", &Enemy::m_fireSfxName, SoundName)
        .Field("m_bounceDeviation", &Enemy::m_bounceDeviation)
        .Field("m_flippableSprite", &Enemy::m_flippableSprite)
        .Field("m_contactInvulnerability", &Enemy::m_contactInvulnerability)
        .Field("m_baseFireInterval", &Enemy::m_baseFireInterval);
}

void Enemy::OnCreate() {
    DamageableEntity::OnCreate();
    m_layers = CombatLayers::Of(GetWorld());
    m_navMeshAgent = GetComponent<engine::NavMeshAgent>();
    if (m_navMeshAgent != nullptr) {
        // The agent is given its speed here, at creation, while Wander reads m_moveSpeed at each
        // call. Code that changes m_moveSpeed later has to pass it on to the agent as well.
        m_navMeshAgent->SetSpeed(m_moveSpeed);
    } else if (m_enemyBehaviour == EnemyBehaviour::Chase) {
        engine::Log::Error("Enemy \"{}\" chases but has no NavMeshAgent: it stands still", Name());
    }
}

void Enemy::OnEnable() {
    DamageableEntity::OnEnable();
    SetBehaviour(m_enemyBehaviour);
    // A fresh enemy first moves off in a random direction.
    if (m_currentBehaviour == EnemyBehaviour::Aimless && m_rb != nullptr) {
        // Replaces the direction SetBehaviour has just chosen, which for a recycled enemy with its
        // agent still enabled could be the old heading.
        Wander(RandomDirection());
    }
    if (m_currentBehaviour == EnemyBehaviour::Chase && m_navMeshAgent != nullptr) {
        // Overrides the velocity towards the player that SetBehaviour has just given the agent;
        // the destination stays the player, so the agent still heads there.
        m_navMeshAgent->SetVelocity(engine::Vec3{RandomDirection() * m_moveSpeed});
    }
    const bool hard = HardMode();
    // Both multipliers are fixed for this activation. They have to be set before ResetFireTimer,
    // which divides by m_fireRateMult; otherwise the first interval would use the rate of the
    // previous life.
    m_fireRateMult = hard ? m_fireRateHardModeMult : 1.0f;
    m_projectileSpeedMult = hard ? m_projectileSpeedHardModeMult : 1.0f;
    ResetFireTimer();
}

void Enemy::Update() {
    DamageableEntity::Update();
    // The sprite stays upright whatever the body does.
    if (engine::SceneObject* sprite = m_spriteRenderer.Get()) {
        sprite->GetTransform().SetRotation(0.0f);
    }
    if (m_firesPattern) {
        RunFireCycle();
    }
}

// Records the behaviour and hands the movement to its owner: the agent for a chaser, the body for
// a wanderer, neither for a stationary enemy. Without a body only the record changes and the agent
// keeps its state. Writing m_currentBehaviour directly skips all of this.
void Enemy::SetBehaviour(EnemyBehaviour behaviour) {
    m_currentBehaviour = behaviour;
    if (m_rb == nullptr) {
        return;
    }
    switch (behaviour) {
    case EnemyBehaviour::Stationary:
        m_rb->SetKinematic(true);
        SetAgentEnabled(false);
        m_rb->SetVelocity({});
        break;
    case EnemyBehaviour::Chase:
        m_rb->SetKinematic(false);
        SetAgentEnabled(true);
        if (m_navMeshAgent != nullptr) {
            WalkToPlayer();
            m_navMeshAgent->SetVelocity(
                engine::Vec3{m_navMeshAgent->DesiredVelocity().Normalized() * m_moveSpeed});
        }
        break;
    case EnemyBehaviour::Aimless: {
        // A chaser turning aimless goes on the way it was heading.
        const engine::Vec2 heading = m_navMeshAgent != nullptr && m_navMeshAgent->IsEnabled()
                                         ? m_navMeshAgent->DesiredVelocity()
                                         : engine::Vec2{};
        m_rb->SetKinematic(false);
        SetAgentEnabled(false);
        Wander(heading != engine::Vec2{} ? heading : RandomDirection());
        break;
    }
    }
}

// Needs a body: the callers check m_rb first.
void Enemy::Wander(engine::Vec2 direction) {
    m_rb->SetVelocity(direction.Normalized() * m_moveSpeed);
}

void Enemy::SetAgentEnabled(bool enabled) {
    if (m_navMeshAgent != nullptr) {
        m_navMeshAgent->SetEnabled(enabled);
    }
}

// Without a player the agent keeps the destination it had.
void Enemy::WalkToPlayer() {
    if (const DamageableEntity* player = TargetPlayer(); player != nullptr && m_navMeshAgent != nullptr) {
        m_navMeshAgent->SetDestination(engine::Vec3{player->BodyPosition()});
    }
}

void Enemy::FixedUpdate() {
    // A dead enemy is no longer steered, so the velocity of its death slide is not overwritten
    // here.
    if (m_dead || m_rb == nullptr) {
        return;
    }
    if (m_currentBehaviour == EnemyBehaviour::Chase) {
        // The agent moves the enemy.
        m_rb->SetVelocity({});
        if (GameOver()) {
            // The switch below reads the behaviour again, so the enemy is already treated as a
            // wanderer in this same step.
            SetBehaviour(EnemyBehaviour::Aimless);
        } else {
            WalkToPlayer();
            if (m_navMeshAgent != nullptr) {
                FaceLeft(m_navMeshAgent->Velocity().x < 0.0f);
            }
        }
    }
    switch (m_currentBehaviour) {
    case EnemyBehaviour::Aimless:
        // Keeps the direction but restores the speed, so a collision can turn a wanderer but not
        // slow it down or speed it up for long. With m_moveSpeed 2, a velocity of (3, 4) becomes
        // (1.2, 1.6).
        Wander(m_rb->Velocity());
        FaceLeft(m_rb->Velocity().x < 0.0f);
        break;
    case EnemyBehaviour::Stationary:
        // Needed at every step because the body may still be dynamic: a subclass can write
        // Stationary into m_currentBehaviour without SetBehaviour, and pushes would then make the
        // enemy drift.
        m_rb->SetVelocity({});
        if (const DamageableEntity* player = TargetPlayer()) {
            FaceLeft(player->GetTransform().Position().x < GetTransform().Position().x);
        }
        break;
    case EnemyBehaviour::Chase:
        break;
    }
}

void Enemy::OnCollisionBegin(const engine::Collision& collision) {
    engine::SceneObject& other = collision.GetObject();
    if (other.Layer() == m_layers.wall && m_currentBehaviour == EnemyBehaviour::Aimless && m_rb != nullptr) {
        // Turn the rebound a little, so that repeated rebounds never settle into a fixed loop.
        const float turn = GetWorld().GetRandom().Range(-0.5f * m_bounceDeviation, 0.5f * m_bounceDeviation);
        const engine::Vec2 velocity = m_rb->Velocity();
        // Only the angle changes; multiplying by the old length keeps the speed. With the default
        // m_bounceDeviation of 10 the turn lies between -5 and 5 degrees.
        m_rb->SetVelocity(Utils::DegreesToVector2(Utils::Vector2ToDegrees(velocity) + turn) *
                          velocity.Length());
    }
    if (other.Layer() == m_layers.player) {
        HurtPlayer(other);
    }
}

void Enemy::HurtPlayer(engine::SceneObject& other) {
    if (DamageableEntity* entity = other.GetComponent<DamageableEntity>()) {
        entity->OnEnemyContact(BodyPosition(), m_contactInvulnerability);
    }
}

void Enemy::OnDeath() {
    DamageableEntity::OnDeath();
    // Without a launch the body stays for its death animation: let the death push move it.
    if (GetObject().IsActiveInHierarchy() && m_rb != nullptr) {
        // A stationary enemy is kinematic until now, and a chaser's agent would go on walking the
        // body, so both are undone whatever the behaviour was.
        m_rb->SetKinematic(false);
        SetAgentEnabled(false);
    }
}

// The variation is added before the division, so a higher rate shrinks it too. With the defaults
// the interval is 3 seconds, and 3 / 1.5 = 2 in hard mode. The product of rate and multiplier must
// not be zero.
void Enemy::ResetFireTimer() {
    const float variation = GetWorld().GetRandom().Range(-m_fireIntervalVariation, m_fireIntervalVariation);
    m_fireTimer = (1.0f / (m_fireRate * m_fireRateMult)) * (m_baseFireInterval + variation);
}

bool Enemy::LineOfSight() {
    const DamageableEntity* player = TargetPlayer();
    if (player == nullptr) {
        return false;
    }
    const engine::Vec2 from = GetTransform().Position().XY();
    const engine::Vec2 toPlayer = player->GetTransform().Position().XY() - from;
    if (toPlayer.Length() > m_maxFireRange) {
        return false;
    }
    const engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    const auto hit = physics.Raycast(from, toPlayer, m_maxFireRange, physics.LayerMask({"Wall", "Player"}));
    // The mask leaves just walls and the player to hit, so a hit on anything but the player's
    // layer is a wall in the way. No hit at all counts as a clear view.
    return !hit || hit->collider->GetObject().Layer() == m_layers.player;
}

float Enemy::DistanceToPlayer() const {
    const DamageableEntity* player = TargetPlayer();
    if (player == nullptr) {
        // Infinity fails the m_maxFireRange test in RunFireCycle, so nothing is fired without a
        // player.
        return std::numeric_limits<float>::infinity();
    }
    const engine::Vec3 offset = player->GetTransform().Position() - GetTransform().Position();
    return std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
}

void Enemy::RunFireCycle() {
    // A timer at or below zero does not count and never fires.
    if (m_dead || GameOver() || m_fireTimer <= 0.0f) {
        return;
    }
    m_fireTimer -= GetWorld().GetTime().DeltaTime();
    if (m_fireTimer > 0.0f) {
        return;
    }
    // Drawn before the range test, so a player out of range costs the enemy this shot and a whole
    // new interval has to pass. The time by which the timer overran zero is dropped, not carried
    // over.
    ResetFireTimer();
    const float distance = DistanceToPlayer();
    // With the defaults a player at exactly 5 units is too close, while one at exactly 15 is still
    // fired at.
    if (distance <= m_maxFireRange && distance > m_minFireRange) {
        PlaySFX(GetWorld(), m_fireSfxName);
        if (engine::ParticleSystem* flash = m_flashes.empty() ? nullptr : m_flashes.front().Get()) {
            flash->Play();
        }
        FirePattern(MuzzlePosition());
    }
}

// Returns null when nothing was spawned and also when the spawned object has no Projectile, so a
// caller that uses the result must check it.
Projectile* Enemy::Shoot(std::string_view projectile, engine::Vec3 source, float degrees, float speed) const {
    engine::SceneObject* shot = SpawnPooled(GetWorld(), projectile, source.XY(), degrees, source.z);
    Projectile* flight = shot != nullptr ? shot->GetComponent<Projectile>() : nullptr;
    if (flight != nullptr) {
        flight->OverrideSpeed(speed, 0.0f, 0.0f, 100.0f, 0.0f);
    }
    return flight;
}

void Enemy::ShootRing(std::string_view projectile, engine::Vec2 centre, int32_t count, float startDegrees,
                      float speed) const {
    for (int32_t i = 0; i < count; ++i) {
        // A count of 4 from 45 degrees gives 45, 135, 225 and 315. With a count of zero or less
        // the loop body, and so the division, is never reached.
        const float degrees = startDegrees + 360.0f / static_cast<float>(count) * static_cast<float>(i);
        // Each shot starts one unit out, so the ring leaves the body instead of the centre.
        Shoot(projectile, engine::Vec3{centre + Utils::DegreesToVector2(degrees)}, degrees, speed);
    }
}

float Enemy::AngleToPlayer(engine::Vec2 point) const {
    const DamageableEntity* player = TargetPlayer();
    return player != nullptr ? Utils::Vector2ToDegrees(player->GetTransform().Position().XY() - point) : 0.0f;
}

// Falls back to the body both when m_sources is empty and when its first reference leads to no
// object.
engine::Vec3 Enemy::MuzzlePosition() const {
    const engine::SceneObject* muzzle = m_sources.empty() ? nullptr : m_sources.front().Get();
    return muzzle != nullptr ? muzzle->GetTransform().Position() : engine::Vec3{BodyPosition()};
}

// Without a round the answer is false, so enemies go on moving and counting.
bool Enemy::GameOver() const {
    const RoundState* round = GameScene(GetWorld());
    return round != nullptr && round->IsGameOver();
}

bool Enemy::HardMode() const {
    const GameManager* manager = GameManager::Of(GetWorld()).m_game.Get();
    return manager != nullptr && manager->m_sessionConfig.m_hardMode;
}

// Looks the player up afresh through the round on each call; a missing round, player object or
// component gives null, which callers have to expect.
DamageableEntity* Enemy::TargetPlayer() const {
    const RoundState* round = GameScene(GetWorld());
    engine::SceneObject* player = round != nullptr ? round->PlayerObject() : nullptr;
    return player != nullptr ? player->GetComponent<DamageableEntity>() : nullptr;
}

void Enemy::FaceLeft(bool left) {
    if (!m_flippableSprite) {
        return;
    }
    engine::SceneObject* sprite = m_spriteRenderer.Get();
    if (auto* renderer = sprite != nullptr ? sprite->GetComponent<engine::SpriteRenderer>() : nullptr) {
        // Takes the unflipped picture to face right.
        renderer->m_flipX = left;
    }
}

engine::Vec2 Enemy::RandomDirection() const {
    // Normalising drops the point's distance from the centre and leaves only its angle: (0.3, 0.4)
    // becomes (0.6, 0.8).
    return GetWorld().GetRandom().InsideUnitCircle().Normalized();
}

} // namespace game
