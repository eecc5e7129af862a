#pragma once

#include "engine/platform/Application.h"
#include "engine/render/WindowPlacement.h"

#include <SDL.h>
#include <memory>
#include <optional>

namespace engine {

class RenderDevice;
class Screen;

// The game's window: resizable, drawn by an accelerated renderer with vsync where the driver offers
// it. It opens once, at its final size and in the application's display mode, before anything is
// drawn (see WindowPlacement), and never changes its size by itself. It follows the application's
// full-screen flag (the desktop's own mode) and gives back exactly the window that was there before
// when it leaves full screen. F11 and Alt+Enter switch; closing the window quits.
class Window {
public:
    // The window's class, as the desktop entry's StartupWMClass says.
    static constexpr const char* kWindowClass = "dreamarena";

    // Throws std::runtime_error when SDL cannot open a window.
    explicit Window(Application& application);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& Device() { return *m_device; }
    SDL_Window* Native() const { return m_window; }

    // Handles the events that concern the window; returns true when it used the event.
    bool HandleEvent(const SDL_Event& event);
    // Once a frame: follows a switch asked for through the application (or takes back one the window
    // manager made) and brings the screen's description up to date.
    void Update(Screen& screen);
    bool IsFullScreen() const;
    // Screen pixels per window coordinate (above 1 on high-density displays).
    float PixelScale() const;
    // Puts the window's place and size (the windowed one, also while full screen) into the stored
    // preferences for the next start.
    void StorePlace();

private:
    // The window's place as the window manager shows it: where its drawn area is and its frame.
    struct WindowedPlace {
        SDL_Point position{};
        int width = 0;
        int height = 0;
        WindowPlacement::Frame frame;
    };

    void ApplyFullScreen(bool fullScreen);
    // The size is chosen before the frame is known; once shown, a window whose frame does not fit
    // the display (a first start, or a size left without a window manager) takes the largest common
    // size that does, before its first frame is drawn.
    void FitFrameIntoDisplay();
    WindowedPlace CurrentPlace() const;
    SDL_Rect UsableArea() const;

    Application& m_application;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<RenderDevice> m_device;
    // The display mode last given to the window.
    bool m_appliedFullScreen = false;
    // The window to give back when full screen ends.
    std::optional<WindowedPlace> m_windowedPlace;
};

} // namespace engine
