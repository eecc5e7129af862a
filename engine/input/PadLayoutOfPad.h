#pragma once

#include "engine/input/PadLayout.h"

#include <SDL_gamecontroller.h>
#include <cstdint>

namespace engine {

// Xbox for every pad that is neither a PlayStation nor a Nintendo pad: Xbox-style pads, SDL's virtual
// pad and pads SDL cannot tell.
PadLayout PadLayoutOf(SDL_GameControllerType type);
// The layout of the pad with this SDL instance id while it is open; Xbox for a pad SDL does not have
// open (a recorded or an injected one).
PadLayout PadLayoutOfPad(int64_t instanceId);

} // namespace engine
