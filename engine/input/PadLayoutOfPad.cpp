/*
 * Sorts pads into the printed layouts, either by SDL's controller type or by an instance id that
 * is first looked up among SDL's open controllers.
 */
#include "engine/input/PadLayoutOfPad.h"

#include <limits>

namespace engine {

PadLayout PadLayoutOf(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return PadLayout::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return PadLayout::Nintendo;
    default:
        return PadLayout::Xbox;
    }
}

PadLayout PadLayoutOfPad(int64_t instanceId) {
    // The cast below narrows the id to SDL_JoystickID; without this check 4294967296 would become
    // 0 and could take the layout of another pad.
    if (instanceId < std::numeric_limits<SDL_JoystickID>::min() ||
        instanceId > std::numeric_limits<SDL_JoystickID>::max()) {
        return PadLayout::Xbox;
    }
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(static_cast<SDL_JoystickID>(instanceId));
    return pad != nullptr ? PadLayoutOf(SDL_GameControllerGetType(pad)) : PadLayout::Xbox;
}

} // namespace engine
