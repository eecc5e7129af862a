#pragma once

#include "game/bosses/Boss.h"

#include <string_view>

namespace game {

// A boss of bullet spirals: a rotating double spiral (a triple one in hard mode), in hard mode
// followed by volleys of homing bullets from its four side muzzles, and minions called to its side
// whenever it cannot see the player.
class BossGrallo : public Boss {
protected:
    engine::Routine PatternLoop() override;
    // The pool name of the minion it calls.
    virtual std::string_view Minion() const { return "Enemy_Chaser"; }

private:
    // Minions called per out-of-sight cycle: round(level / 2) + 3.
    int MinionCount() const;
    // Two homing bullets from each side muzzle, at speeds 1 and 2, after the player.
    void FireHomingVolley();
};

} // namespace game
