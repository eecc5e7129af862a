#pragma once

#include "engine/core/Ref.h"
#include "game/combat/Projectile.h"

namespace engine {
class SceneObject;
}

namespace game {

// A shot that steers toward m_target at up to its current turn rate while it is still on its own side
// and the target is active. Whoever spawns it sets the target; nothing clears it, so a reused
// instance keeps the last one.
class HomingProjectile : public Projectile {
public:
    engine::Ref<engine::SceneObject> m_target;

    void FixedUpdate() override;

protected:
    bool SteersItself() const override { return true; }
};

} // namespace game
