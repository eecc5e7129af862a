#pragma once

#include <SDL.h>
#include <cstdint>

namespace testing_support {

// A gamepad that SDL itself believes is plugged in: SDL's virtual joystick, which SDL maps as a game
// controller with the buttons and axes in SDL's own order. Its presses reach the game through SDL's
// event queue, as a real pad's do; each one is seen at the next poll of the events. Plugged in on
// construction, unplugged on destruction. A vendor and product id make SDL take it for that maker's
// pad (its controller type follows them); without them it is SDL's virtual type.
class VirtualPad {
public:
    explicit VirtualPad(uint16_t vendorId = 0, uint16_t productId = 0);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void SetButton(SDL_GameControllerButton button, bool down);
    // value -1 to 1 (a trigger 0 to 1).
    void SetAxis(SDL_GameControllerAxis axis, float value);

private:
    int m_deviceIndex = -1;
    SDL_Joystick* m_joystick = nullptr;
};

} // namespace testing_support
