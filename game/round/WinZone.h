#pragma once

#include "engine/core/Component.h"

namespace game {

// The trigger region of a stage's last level: the player stepping into it wins the run. Each new
// contact starts the stage controller's win routine again.
class WinZone : public engine::Component {
public:
    void OnTriggerBegin(engine::Collider& other) override;
};

} // namespace game
