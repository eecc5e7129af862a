/*
 * Takes a beam through two phases on each activation: a warning with the collider and sprite off,
 * then the live beam. OnEnable resets the state, measures the beam and picks the phase; Update
 * counts m_delayTimer down and calls EnableLaser when it runs out. The line, the object's scale
 * and the hit position all share the m_currentLength that MeasureBeam sets.
 */
#include "game/combat/Laser.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameDataChecks.h"
#include "game/core/GameServices.h"
#include "game/core/Utils.h"

namespace game {

void Laser::DeclareFields(engine::ComponentFields<Laser>& fields) {
    fields.Field("m_length", &Laser::m_length)
        .Field("m_delay", &Laser::m_delay)
        .Field("m_continuousUpdate", &Laser::m_continuousUpdate)
        .Field("m_laserSprite", &Laser::m_laserSprite)
        .Field("m_lineRenderer", &Laser::m_lineRenderer)
        .Field("m_spawnAtHit", &Laser::m_spawnAtHit, PoolNames);
}

float Laser::GetCollisionLength() const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    // Turns the layer index into a one-bit mask: wall layer 3 gives 8. A negative index gives an
    // empty mask, since shifting by it would be undefined.
    const auto walls = static_cast<uint16_t>(m_layers.wall >= 0 ? 1u << m_layers.wall : 0u);
    const auto hit = physics.Raycast(GetTransform().Position().XY(), Facing(), m_length, walls);
    return hit ? hit->distance : m_length;
}

void Laser::MeasureBeam() {
    engine::Transform& transform = GetTransform();
    m_currentLength = GetCollisionLength();
    const engine::Vec3 origin = transform.Position();
    if (engine::LineRenderer* line = m_lineRenderer.Get()) {
        line->SetPositionCount(2);
        line->SetPosition(0, origin);
        line->SetPosition(
            1, engine::Vec3{origin.XY() + Utils::DegreesToVector2(transform.Rotation()) * m_currentLength,
                            0.0f});
    }
    transform.SetLocalScale({m_currentLength, 1.0f, 0.0f});
}

void Laser::ShowWarningLine(bool shown) {
    if (engine::LineRenderer* line = m_lineRenderer.Get()) {
        line->SetEnabled(shown);
    }
}

void Laser::OnEnable() {
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // The base OnEnable is not called, so velocity, timers and hit list are reset here. The turn
    // rate is the one flight value carried over.
    m_flight.Reset(0.0f, 0.0f, 0.0f, 0.0f, m_flight.m_currentTurnSpeed);
    if (m_rb != nullptr) {
        m_rb->SetVelocity({});
    }
    // Covers both phases: a duration of 2 and a delay of 0.5 start it at 2.5, so the warning takes
    // nothing from the beam's own time.
    m_timer = m_duration + m_delay;
    m_delayTimer = m_delay;
    m_damagedEntities.Clear();
    if (engine::LineRenderer* line = m_lineRenderer.Get()) {
        // MeasureBeam passes world positions, which the object's own transform, stretched to the
        // beam length, must not move again.
        line->m_useWorldSpace = true;
        line->m_startWidth = line->m_endWidth = kWarningLineWidth;
    }
    // Has to come before the choice below, because EnableLaser places its spawns by the measured
    // length.
    MeasureBeam();
    if (m_delay > 0.0f) {
        if (m_collider != nullptr) {
            m_collider->SetEnabled(false);
        }
        if (engine::SceneObject* sprite = m_laserSprite.Get()) {
            sprite->SetActive(false);
        }
        ShowWarningLine(true);
    } else {
        EnableLaser();
    }
}

void Laser::Update() {
    AreaOfEffect::Update();
    // Measured ahead of the delay check, so a beam that switches on in this frame uses the fresh
    // length. Without m_continuousUpdate the length from OnEnable stays, even if the laser turns.
    if (m_continuousUpdate) {
        MeasureBeam();
    }
    if (m_delayTimer > 0.0f) {
        m_delayTimer -= GetWorld().GetTime().DeltaTime();
        if (m_delayTimer <= 0.0f) {
            EnableLaser();
        }
    }
}

void Laser::EnableLaser() {
    if (m_collider != nullptr) {
        m_collider->SetEnabled(true);
    }
    if (engine::SceneObject* sprite = m_laserSprite.Get()) {
        sprite->SetActive(true);
    }
    const engine::Transform& transform = GetTransform();
    // This is the beam's end, not necessarily a wall: when the ray meets nothing, the spawns
    // appear m_length away in the open.
    m_hitPosition =
        transform.Position().XY() + Utils::DegreesToVector2(transform.Rotation()) * m_currentLength;
    for (const std::string& name : m_spawnAtHit) {
        SpawnPooled(GetWorld(), name, m_hitPosition);
    }
    ShowWarningLine(false);
    StartShakeAndSound();
}

} // namespace game
