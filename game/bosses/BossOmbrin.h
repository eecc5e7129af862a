#pragma once

#include "game/bosses/BossGrallo.h"

namespace game {

// BossGrallo's pattern with another minion: it calls listeners instead of chasers.
class BossOmbrin : public BossGrallo {
protected:
    std::string_view Minion() const override { return "Enemy_Listener"; }
};

} // namespace game
