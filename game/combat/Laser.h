#pragma once

#include "engine/core/Ref.h"
#include "game/combat/AreaOfEffect.h"

namespace engine {
class LineRenderer;
class SceneObject;
} // namespace engine

namespace game {

// An area effect shaped as a beam along the object's facing: it measures its length to the nearest
// wall, shows a thin warning line during m_delay, then switches the beam on for m_duration seconds.
// The beam's collider and sprite are laid out one unit long along local x, so the object's x scale is
// the beam's length.
class Laser : public AreaOfEffect {
public:
    static constexpr float kWarningLineWidth = 0.0625f;

    float m_length = 24.0f;
    float m_delay = 0.0f;
    bool m_continuousUpdate = false;
    engine::Ref<engine::SceneObject> m_laserSprite;
    // Draws the thin warning line from the laser to the beam's end; a laser without one shows no
    // warning.
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    std::vector<std::string> m_spawnAtHit;

    float m_delayTimer = 0.0f;
    float m_currentLength = 0.0f;
    engine::Vec2 m_hitPosition;

    static void DeclareFields(engine::ComponentFields<Laser>& fields);

    void Update() override;
    void OnEnable() override;
    // A laser does not move by itself.
    void FixedUpdate() override {}

protected:
    virtual void EnableLaser();

private:
    // The beam length up to the first wall along the facing, at most m_length.
    float GetCollisionLength() const;
    // Measures the beam and lays out the warning line and the object's scale to it.
    void MeasureBeam();
    void ShowWarningLine(bool shown);
};

} // namespace game
