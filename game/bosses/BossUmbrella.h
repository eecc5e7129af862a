#pragma once

#include "game/bosses/BossSnowman.h"

namespace game {

// BossSnowman's behaviour under another look: the two differ only in their templates.
class BossUmbrella : public BossSnowman {};

} // namespace game
