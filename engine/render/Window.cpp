/*
 * Owns the SDL window and its render device, and keeps the game's Screen in step with them. Update
 * applies a display mode when the game's request changes, then copies the resulting size and
 * full-screen state to Screen. HandleEvent covers quitting and the full-screen keys. Both routes
 * switch through SetFullScreen, which remembers the windowed place so that it can be restored. A
 * forced full-screen choice overrides the game's requests until the player presses a key to
 * switch.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Window::Window(Application& application, std::optional<bool> forcedFullScreen)
    : m_application(application), m_forcedFullScreen(forcedFullScreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // Also the first window fits the display it opens on.
    SDL_Rect usable{0, 0, kDefaultWidth, kDefaultHeight};
    // If the query fails, the default size filled in above is used unchanged.
    SDL_GetDisplayUsableBounds(0, &usable);
    const SDL_Point size = FitInto(kDefaultWidth, kDefaultHeight, usable);
    m_window = SDL_CreateWindow("Dream Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        // The message is copied before the shutdown below, since later SDL calls may overwrite
        // SDL's error text. The destructor does not run when a constructor throws, so the video
        // system is closed here.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + reason);
    }
    SDL_SetWindowMinimumSize(m_window, 480, 270);
    m_device = RenderDevice::CreateForWindow(m_window, true);
    Log::Info("Window open, drawn by the {} renderer", m_device->DriverName());
    if (m_forcedFullScreen) {
        SetFullScreen(*m_forcedFullScreen);
    }
}

Window::~Window() {
    // The device draws into the window, so it has to go before the window does.
    m_device.reset();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Never enlarges. 1600 x 900 into 800 x 600 gives scales of 0.5 and 0.67; the smaller one is
// taken, for 800 x 450. Each side stays at least 1 pixel.
SDL_Point Window::FitInto(int width, int height, SDL_Rect bounds) {
    if (width <= bounds.w && height <= bounds.h) {
        return {width, height};
    }
    const double scale =
        std::min(static_cast<double>(bounds.w) / width, static_cast<double>(bounds.h) / height);
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

void Window::Apply(const Application::DisplayMode& mode) {
    const bool fullScreen = m_forcedFullScreen.value_or(mode.fullScreen);
    // A mode without a positive size changes just the full-screen state.
    if (mode.width > 0 && mode.height > 0) {
        SDL_Rect usable{0, 0, mode.width, mode.height};
        // SDL returns a negative index on failure; the first display is used then.
        SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable);
        // Leave room for the window's frame.
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right);
        usable.w -= left + right;
        usable.h -= top + bottom;
        const SDL_Point size = FitInto(mode.width, mode.height, usable);
        if (size.x != mode.width || size.y != mode.height) {
            Log::Info("A {}x{} window does not fit the display; it opens at {}x{}, keeping its proportions",
                      mode.width, mode.height, size.x, size.y);
        }
        // Full screen is left before resizing so that the new size applies to the window proper.
        // If full screen is wanted, the last call enters it again and records this size as the one
        // to return to.
        SetFullScreen(false);
        SDL_SetWindowSize(m_window, size.x, size.y);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SetFullScreen(fullScreen);
}

void Window::SetFullScreen(bool fullScreen) {
    // Besides saving work, this keeps a repeated request for full screen from overwriting
    // m_windowedPlace with the full-screen size.
    if (fullScreen == IsFullScreen()) {
        return;
    }
    if (fullScreen) {
        // The window is first made as large as the display itself: SDL reports the display's size
        // at once, and an X server without a window manager (which ignores the full-screen request)
        // would otherwise keep the old size and show only a part of the picture.
        WindowedPlace place;
        SDL_GetWindowPosition(m_window, &place.x, &place.y);
        SDL_GetWindowSize(m_window, &place.width, &place.height);
        // SDL reports the position of the window's content, so the frame's size is taken off
        // below; otherwise the window would shift by its frame on each return.
        int top = 0, left = 0;
        SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr);
        place.x -= left; // where the frame goes, which is what a position sets
        place.y -= top;
        m_windowedPlace = place;
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) == 0) {
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Cannot switch to {}: {}", fullScreen ? "full screen" : "a window", SDL_GetError());
        return;
    }
    // Empty until the window has first gone full screen.
    if (!fullScreen && m_windowedPlace) {
        // Back to the window as it was, also where nothing but SDL remembered the full-screen size.
        SDL_SetWindowSize(m_window, m_windowedPlace->width, m_windowedPlace->height);
        SDL_SetWindowPosition(m_window, m_windowedPlace->x, m_windowedPlace->y);
    }
}

bool Window::IsFullScreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// A device 2560 pixels wide in a window 1280 wide gives 2. A width of 0 gives 1 instead of
// dividing by zero.
float Window::PixelScale() const {
    int windowWidth = 0;
    SDL_GetWindowSize(m_window, &windowWidth, nullptr);
    return windowWidth > 0 ? static_cast<float>(m_device->Width()) / static_cast<float>(windowWidth) : 1.0f;
}

bool Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_application.Quit();
        return true;
    case SDL_KEYDOWN: {
        const bool altEnter =
            event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        // Key repeats are ignored, or holding the key would flip the mode back and forth.
        if ((event.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) && event.key.repeat == 0) {
            // The player's own choice wins over the command line from now on.
            m_forcedFullScreen.reset();
            SetFullScreen(!IsFullScreen());
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void Window::Update(Screen& screen) {
    const auto& requested = m_application.RequestedDisplay();
    // Only a changed request is applied. Applying it every frame would undo the player's own
    // resizing and F11.
    if (requested && requested != m_applied) {
        m_applied = requested;
        Apply(*requested);
    }
    // Read after Apply so that the new mode counts in the same frame. The size is the device's, in
    // pixels, not in window coordinates.
    screen.SetSize(m_device->Width(), m_device->Height());
    screen.SetFullScreen(IsFullScreen());
    // The modes are gathered once; an empty result is tried again next frame.
    if (screen.Resolutions().empty()) {
        std::vector<Screen::Resolution> modes;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
        for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) == 0) {
                const Screen::Resolution resolution{mode.w, mode.h, mode.refresh_rate};
                // SDL can list a size and rate once per pixel format, which would look like
                // duplicates here. Appending keeps SDL's order, largest first.
                if (std::find(modes.begin(), modes.end(), resolution) == modes.end()) {
                    modes.push_back(resolution);
                }
            }
        }
        screen.SetResolutions(std::move(modes));
    }
}

} // namespace engine
