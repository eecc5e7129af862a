#pragma once

#include "engine/core/Ref.h"
#include "game/bosses/Boss.h"

namespace engine {
class SceneObject;
}

namespace game {

// A boss of lasers: three aimed lasers per attack, each bursting into a ring of bullets where it
// hits; a teleport away after every second attack; and, when it cannot see the player, a marker
// that follows the player and then a ring of bullets closing in on where the player stands.
class BossTessik : public Boss {
public:
    // The target marker while the out-of-sight ring is being aimed; none otherwise.
    engine::Ref<engine::SceneObject> m_target;

protected:
    engine::Routine PatternLoop() override;
    void OnDeath() override;

private:
    void ReleaseTarget();
};

} // namespace game
