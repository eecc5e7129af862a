#pragma once

#include <SDL_gamecontroller.h>
#include <cstdint>

namespace engine {

// The printed layout of a pad, which decides how its buttons are named to the player. SDL's
// game-controller buttons are positions on an Xbox-style pad (the input source keeps Nintendo pads
// positional too), so the same button is "A" on an Xbox pad, the cross on a PlayStation pad and "B"
// on a Nintendo pad. Stored bindings keep SDL's names whatever the layout.
enum class PadLayout { Xbox, PlayStation, Nintendo };

// Xbox for every pad that is neither a PlayStation nor a Nintendo pad: Xbox-style pads, SDL's virtual
// pad and pads SDL cannot tell.
PadLayout PadLayoutOf(SDL_GameControllerType type);
// The layout of the pad with this SDL instance id while it is open; Xbox for a pad SDL does not have
// open (a recorded or an injected one).
PadLayout PadLayoutOfPad(int64_t instanceId);

} // namespace engine
