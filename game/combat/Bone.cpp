/*
 * Flies a projectile out and back, with m_bouncesLeft as the switch between the two legs: above 0
 * a player's bone is outward, at 0 it homes. FixedUpdate clears the count when the speed reaches
 * its minimum, and OnCollisionBegin clears it at a wall, so either event starts the return on a
 * fixed step.
 */
#include "game/combat/Bone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/DamageableEntity.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"

namespace game {

namespace {
// A returning bone ends this close to the player.
constexpr float kCatchDistance = 1.0f;
} // namespace

void Bone::FixedUpdate() {
    if (m_rb == nullptr) {
        return;
    }
    const float step = DeltaTime();
    const bool playerSide = GetObject().Layer() == m_layers.playerProjectile;
    const bool outward = m_bouncesLeft > 0 && playerSide;
    // The outward leg slows by the acceleration, the way back speeds up by it.
    const float speed = m_flight.Advance(outward ? -step : step);
    // Tested for equality, so the turn depends on Advance returning exactly m_minSpeed once the
    // speed has fallen that far.
    if (speed == m_minSpeed) {
        m_bouncesLeft = 0;
        m_damagedEntities.Clear();
    }
    const RoundState* round = GameScene(GetWorld());
    engine::SceneObject* playerObject = round != nullptr ? round->PlayerObject() : nullptr;
    const DamageableEntity* player =
        playerObject != nullptr ? playerObject->GetComponent<DamageableEntity>() : nullptr;
    // Aims afresh on each step, so the bone follows a moving player. With no round, no player or
    // the game over, it flies on in its current direction.
    if (m_bouncesLeft <= 0 && playerSide && round != nullptr && !round->IsGameOver() && player != nullptr) {
        const engine::Vec2 toPlayer = player->BodyPosition() - m_rb->Position();
        m_rb->SetVelocity(toPlayer.Normalized() * speed);
        if (toPlayer.Length() < kCatchDistance) {
            ProjectileDeath(m_rb->Position());
        }
        return;
    }
    // Keeps the direction and replaces the speed. It serves the outward leg and bones of other
    // sides too.
    m_rb->SetVelocity(m_rb->Velocity().Normalized() * speed);
}

void Bone::OnCollisionBegin(const engine::Collision& collision) {
    engine::SceneObject& other = collision.GetObject();
    DamageableEntity* entity = other.GetComponentInChildren<DamageableEntity>();
    const engine::Vec2 contact = collision.contactCount > 0 ? collision.GetContact(0).point : Position();
    if (other.CompareTag("DamageableEntity") && entity != nullptr) {
        entity->Damage(m_damage, Position(), m_launch);
        ProjectileDeath(contact);
    }
    if (other.Layer() == m_layers.wall) {
        if (m_bouncesLeft <= 0) {
            ProjectileDeath(Position());
        } else {
            // One wall uses up all remaining bounces, so a bone with 3 left also turns back at the
            // first.
            m_bouncesLeft = 0;
            Rebound("General_Ricochet", engine::Vec3{contact, 0.0f});
        }
    }
}

} // namespace game
