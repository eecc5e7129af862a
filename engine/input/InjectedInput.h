#pragma once

#include "engine/input/InputEvent.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>
#include <vector>

namespace engine {

// Input made up by a test or a bot, delivered through the same path as a player's: events queued
// here arrive at the start of the next frame, in the order they were queued.
class InjectedInput final : public InputSource {
public:
    void Poll(std::vector<InputEvent>& events) override;

    void KeyDown(SDL_Scancode key);
    void KeyUp(SDL_Scancode key);
    // Down and up within one frame.
    void Tap(SDL_Scancode key);
    void MouseMove(Vec2 position);
    // The window moved or resized under a resting pointer, which is now at position in it.
    void PointerPlaced(Vec2 position);
    void MouseButton(int button, bool down);
    // Moves the mouse there and clicks (down and up in one frame).
    void Click(Vec2 position, int button = 0);
    void MouseWheel(float notches);
    void Touch(int64_t finger, Vec2 position, InputEvent::Phase phase);
    void GamepadAdded(int64_t pad);
    void GamepadRemoved(int64_t pad);
    void GamepadButton(int64_t pad, SDL_GameControllerButton button, bool down);
    void GamepadAxis(int64_t pad, SDL_GameControllerAxis axis, float value);
    void FocusLost();
    // Characters typed (UTF-8), as a keyboard layout would report them.
    void Text(std::string text);

    bool cursorVisible = true;
    bool cursorLocked = false;
    void ApplyCursor(bool visible, bool locked) override {
        cursorVisible = visible;
        cursorLocked = locked;
    }

private:
    std::vector<InputEvent> m_queue;
};

} // namespace engine
