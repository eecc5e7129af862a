#pragma once

#include "game/core/PoolableObject.h"

namespace game {

// A pooled burst: on activation it scatters a ring of small enemy shots in random directions (more and
// faster in hard mode) and vanishes at once.
class BurstDragonmute : public PoolableObject {
public:
    void OnEnable() override;
};

} // namespace game
