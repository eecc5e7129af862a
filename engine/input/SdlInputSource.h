#pragma once

#include "engine/input/InputEvent.h"

#include <SDL.h>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class Screen;

// The player's devices through SDL's event queue: keyboard (by scancode, key repeats ignored), mouse,
// touch, and gamepads through the game-controller API with hot-plug. Touches also make SDL send
// mouse events; those are dropped, so a touch counts once. Events that are not input (quitting,
// window changes) go to the window handler first; what it takes is not seen as input.
class SdlInputSource final : public InputSource {
public:
    using WindowHandler = std::function<bool(const SDL_Event&)>;

    // window may be none (no cursor to show or hide). Mappings for unusual pads are read from
    // gamepadMappings when that file exists. Throws std::runtime_error when SDL's input cannot start.
    SdlInputSource(SDL_Window* window, const Screen& screen, float pixelScale,
                   const std::filesystem::path& gamepadMappings, WindowHandler windowHandler);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Screen pixels per window coordinate, when the display's density changes it.
    void SetPixelScale(float scale) { m_pixelScale = scale; }

    void Poll(std::vector<InputEvent>& events) override;
    void ApplyCursor(bool visible, bool locked) override;

private:
    Vec2 ToScreen(float x, float y) const;
    void Translate(const SDL_Event& event, std::vector<InputEvent>& events);

    SDL_Window* m_window;
    const Screen& m_screen;
    float m_pixelScale;
    WindowHandler m_windowHandler;
    std::map<SDL_JoystickID, SDL_GameController*> m_pads;
    // How long after the window last moved or resized a pointer motion is taken for the window's.
    static constexpr Uint64 kWindowSettleMs = 250;
    static bool MovesTheWindow(const SDL_Event& event);

    std::vector<SDL_Event> m_polled;
    Uint64 m_windowMovedAt = 0;
};

} // namespace engine
