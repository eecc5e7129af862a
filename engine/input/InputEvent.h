#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One thing that happened on an input device, as an input source reports it. Positions are screen
// pixels from the bottom-left corner.
struct InputEvent {
    enum class Kind {
        Key,            // code: scancode; down
        MouseMove,      // position
        MouseButton,    // code: 0 left, 1 right, 2 middle; down
        MouseWheel,     // value: notches, up positive
        Touch,          // id: finger; position; phase
        GamepadAdded,   // id: the pad's instance id
        GamepadRemoved, // id
        GamepadButton,  // id; code: SDL_GameControllerButton; down
        GamepadAxis,    // id; code: SDL_GameControllerAxis; value -1..1
        FocusLost,      // the window lost the keyboard: everything held is released
        Text,           // text: characters typed, UTF-8, after the keyboard layout
        PointerPlaced,  // position: the resting pointer's new place after the window moved or resized
    };
    enum class Phase { Began, Moved, Ended };

    Kind kind = Kind::Key;
    int code = 0;
    int64_t id = 0;
    bool down = false;
    float value = 0.0f;
    Vec2 position;
    Phase phase = Phase::Began;
    std::string text;

    static InputEvent Of(Kind kind, int code = 0, int64_t id = 0, bool down = false) {
        InputEvent event;
        event.kind = kind;
        event.code = code;
        event.id = id;
        event.down = down;
        return event;
    }
};

// Where input comes from: the SDL event queue, or a test or bot that makes events up. Sources are
// polled at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;

    virtual void Poll(std::vector<InputEvent>& events) = 0;
    // Shows or hides the mouse cursor and confines it to the window, where the source has one.
    virtual void ApplyCursor(bool /*visible*/, bool /*locked*/) {}
};

} // namespace engine
