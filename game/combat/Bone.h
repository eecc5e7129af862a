#pragma once

#include "game/combat/Projectile.h"

namespace game {

// A thrown bone: on the player's side with bounces left it flies out slowing down, and once it has
// slowed to its least speed (or touched a wall) it comes back to the player, speeding up, and ends on
// reaching them. On any other side it only speeds up. It damages whatever entity it touches.
class Bone : public Projectile {
public:
    void FixedUpdate() override;

protected:
    bool SteersItself() const override { return true; }
    void OnCollisionBegin(const engine::Collision& collision) override;
};

} // namespace game
