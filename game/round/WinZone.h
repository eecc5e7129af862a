#pragma once

#include "engine/core/Component.h"

namespace game {

// The trigger region of a stage's last level: the player stepping into it wins the run. Each new
// contact tells the run again (WinZoneReached).
class WinZone : public engine::Component {
public:
    void OnTriggerBegin(engine::Collider& other) override;
};

} // namespace game
