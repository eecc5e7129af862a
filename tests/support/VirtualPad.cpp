/*
 * Attaches a virtual joystick to SDL and sets its buttons and axes. The constructor starts SDL's
 * game controller subsystem and the destructor stops it again; SDL counts these calls, so they
 * must stay paired.
 */
#include "tests/support/VirtualPad.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace testing_support {

VirtualPad::VirtualPad(uint16_t vendorId, uint16_t productId) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("cannot start SDL's game controllers: ") + SDL_GetError());
    }
    // Zeroed first, so fields not set below stay at SDL's defaults.
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.vendor_id = vendorId;
    description.product_id = productId;
    m_deviceIndex = SDL_JoystickAttachVirtualEx(&description);
    m_joystick = m_deviceIndex >= 0 ? SDL_JoystickOpen(m_deviceIndex) : nullptr;
    if (m_joystick == nullptr || SDL_IsGameController(m_deviceIndex) != SDL_TRUE) {
        // Copied before the cleanup calls, which could replace SDL's error text. The cleanup is
        // needed here because a constructor that throws never gets its destructor run.
        const std::string error = SDL_GetError();
        if (m_deviceIndex >= 0) {
            SDL_JoystickDetachVirtual(m_deviceIndex);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        throw std::runtime_error("cannot plug in SDL's virtual gamepad: " + error);
    }
}

VirtualPad::~VirtualPad() {
    // Read before closing, since the joystick pointer is invalid afterwards.
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
    SDL_JoystickClose(m_joystick);
    // Device indices move as pads come and go; the instance id names this one.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetAxis(SDL_GameControllerAxis axis, float value) {
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The virtual mapping reads a trigger's full travel from the joystick's whole range.
    const float travel =
        trigger ? std::clamp(value, 0.0f, 1.0f) * 2.0f - 1.0f : std::clamp(value, -1.0f, 1.0f);
    // Sint16 reaches -32768 but only 32767, so each sign has its own scale. A trigger at 0, 0.5
    // and 1 gives -32768, 0 and 32767; a stick at 0.5 gives 16384.
    const auto raw = static_cast<Sint16>(std::lround(travel * (travel < 0.0f ? 32768.0f : 32767.0f)));
    SDL_JoystickSetVirtualAxis(m_joystick, axis, raw);
}

} // namespace testing_support
