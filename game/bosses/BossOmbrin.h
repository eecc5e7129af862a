#pragma once

#include "game/bosses/BossGrallo.h"

namespace game {

// The default of BossOmbrin's minion, checked at load like every pool name the code asks for.
inline const std::string kBossOmbrinMinion = DeclareCodeName(NameTable::ObjectPool, "Enemy_Listener");

// BossGrallo's pattern with another minion: it calls listeners instead of chasers.
class BossOmbrin : public BossGrallo {
public:
    BossOmbrin() { m_minion = kBossOmbrinMinion; }
};

} // namespace game
