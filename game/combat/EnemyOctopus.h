#pragma once

#include "game/combat/EnemyPellik.h"

namespace game {

// Fires the same rotating stream as the pellik, with the same defaults; a kind of its own so that its
// templates and data name it.
class EnemyOctopus : public EnemyPellik {};

} // namespace game
