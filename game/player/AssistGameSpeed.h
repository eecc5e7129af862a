#pragma once

#include "engine/core/Component.h"

namespace game {

// Runs the stage's game time at the assist game speed (GameSettings::m_assistGameSpeed) for as long as
// its object lives, following a change made in the pause menu at once, and gives full speed back when
// the object is torn down with its stage. On the player's object, which every stage has.
class AssistGameSpeed : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
};

} // namespace game
