#pragma once

#include "engine/core/Component.h"

namespace game {

// The box of a stage: a trigger that the player collects by touching it with its collider tagged
// "Player". Collecting scores a point through the stage controller, which also places the next box
// (or a boss); the box then shatters. Once the run is over it shatters by itself.
class Pickup : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    void OnTriggerBegin(engine::Collider& other) override;

private:
    // Shows the shatter effect and removes the box.
    void Shatter();
};

} // namespace game
