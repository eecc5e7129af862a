#pragma once

#include "engine/core/Vec.h"
#include "engine/input/InputDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// What is held down on the input devices between two frames (keys by scancode, mouse buttons and the
// pointer's place, pads with their sticks and buttons, the device last used, the cursor), so that a
// run that starts from it in another world (a replay of a stage) sees the same input. Touches are not
// carried: a finger is lifted. See InputSystem::HeldNow and Hold.
struct HeldInput {
    // SDL's game-controller axes: both sticks and both triggers.
    static constexpr size_t kPadAxes = 6;
    struct Pad {
        int64_t id = 0;
        std::array<float, kPadAxes> axes{};
        std::vector<int> buttons;
    };
    std::vector<int> keys;
    Vec2 mousePosition;
    std::vector<int> mouseButtons;
    std::vector<Pad> pads;
    InputDevice lastDevice = InputDevice::Keyboard;
    bool touchSeen = false;
    bool cursorVisible = true;
    bool cursorLocked = false;
};

} // namespace engine
