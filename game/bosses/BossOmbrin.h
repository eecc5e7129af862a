#pragma once

#include "game/bosses/BossGrallo.h"

namespace game {

// BossGrallo's pattern with another minion: it calls listeners instead of chasers.
class BossOmbrin : public BossGrallo {
public:
    BossOmbrin() { m_minion = "Enemy_Listener"; }
};

} // namespace game
