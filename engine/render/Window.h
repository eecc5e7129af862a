#pragma once

#include "engine/platform/Application.h"

#include <SDL.h>
#include <memory>
#include <optional>

namespace engine {

class RenderDevice;
class Screen;

// The game's window: resizable, drawn by an accelerated renderer with vsync where the driver offers
// it. It takes the display mode the game asks for (Application::SetResolution): a size larger than
// the display shrinks to fit it, keeping its proportions; full screen uses the desktop's mode. F11 and
// Alt+Enter switch between window and full screen; closing the window quits.
class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    // Throws std::runtime_error when SDL cannot open a window. forcedFullScreen (from the command line)
    // overrides what the game asks for until the player switches with F11.
    Window(Application& application, std::optional<bool> forcedFullScreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& Device() { return *m_device; }
    SDL_Window* Native() const { return m_window; }

    // Handles the events that concern the window; returns true when it used the event.
    bool HandleEvent(const SDL_Event& event);
    // Once a frame: applies a newly asked display mode and brings the screen's description up to date.
    void Update(Screen& screen);
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    // Screen pixels per window coordinate (above 1 on high-density displays).
    float PixelScale() const;

    // The largest size with the proportions of width x height that fits into bounds.
    static SDL_Point FitInto(int width, int height, SDL_Rect bounds);

private:
    void Apply(const Application::DisplayMode& mode);

    Application& m_application;
    std::optional<bool> m_forcedFullScreen;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<RenderDevice> m_device;
    std::optional<Application::DisplayMode> m_applied;
    // Where the window was and how large, before it went full screen.
    struct WindowedPlace {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<WindowedPlace> m_windowedPlace;
};

} // namespace engine
