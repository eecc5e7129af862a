/*
 * Switches an enemy between chasing and resting with one timer that counts down from runTime,
 * through zero, to minus idleTime, and then starts again.
 */
#include "game/combat/EnemyFireball.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"

namespace game {

void EnemyFireball::DeclareFields(engine::ComponentFields<EnemyFireball>& fields) {
    fields.Field("idleTime", &EnemyFireball::idleTime).Field("runTime", &EnemyFireball::runTime);
}

void EnemyFireball::DeclareActions(engine::ComponentActions<EnemyFireball>& actions) {
    actions.Action("ResetRunTimer", &EnemyFireball::ResetRunTimer);
}

void EnemyFireball::OnCreate() {
    Enemy::OnCreate();
    ResetRunTimer();
}

void EnemyFireball::ResetRunTimer() {
    runTimer = runTime;
}

void EnemyFireball::Update() {
    Enemy::Update();
    if (m_dead || GameOver()) {
        return;
    }
    // After a reset the enemy is still Stationary, so the run begins here on the next update; the
    // behaviour test clears the animator flag once per run.
    if (runTimer > 0.0f && m_currentBehaviour == EnemyBehaviour::Stationary) {
        SetIdle(false);
        m_currentBehaviour = EnemyBehaviour::Chase;
    }
    runTimer -= GetWorld().GetTime().DeltaTime();
    if (runTimer <= 0.0f) {
        m_currentBehaviour = EnemyBehaviour::Stationary;
        SetIdle(true);
    }
    // With runTime 3 and idleTime 2 the enemy chases while the timer falls from 3 to 0 and rests
    // until it reaches -2.
    if (runTimer <= -idleTime) {
        ResetRunTimer();
    }
}

void EnemyFireball::SetIdle(bool idle) {
    engine::SceneObject* object = m_animator.Get();
    if (auto* animator = object != nullptr ? object->GetComponent<engine::Animator>() : nullptr) {
        animator->SetBool("isIdle", idle);
    }
}

} // namespace game
