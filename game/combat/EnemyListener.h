#pragma once

#include "game/combat/EnemyDevil.h"

namespace game {

// Fires like the devil, one shot at the player, but with a much wider random spread.
class EnemyListener : public EnemyDevil {
public:
    EnemyListener() { m_spread = 90.0f; }
};

} // namespace game
