/*
 * Opens the game's window with its render device, remembers its place and keeps full screen in
 * step with the application's setting. HandleEvent changes only that setting; Update, meant to run
 * regularly, compares it with the state last applied and with the window's real state, then
 * switches the window or corrects the setting. ApplyFullScreen saves the windowed place before
 * switching, and StorePlace writes that saved place when the window is full screen. The device
 * draws into the window, so it is created after it and released before it.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {
// The two lists run in parallel: entry i of both describes the same display.
struct DisplayAreas {
    std::vector<SDL_Rect> usable;
    std::vector<SDL_Rect> bounds;
};

DisplayAreas ListDisplays() {
    DisplayAreas areas;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect usable{};
        SDL_Rect bounds{};
        // A display counts only if both queries succeed, which keeps the lists equally long.
        // Positions in them can therefore differ from SDL's display numbers.
        if (SDL_GetDisplayUsableBounds(display, &usable) == 0 &&
            SDL_GetDisplayBounds(display, &bounds) == 0) {
            areas.usable.push_back(usable);
            areas.bounds.push_back(bounds);
        }
    }
    return areas;
}
} // namespace

Window::Window(Application& application) : m_application(application) {
    // The window's class names the desktop entry (its StartupWMClass), whatever the program is called.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    // The last argument 0 keeps a value already set in the environment. Both variables are set
    // before the video system starts.
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // The renderer draws in 2D: in the browser a depth buffer would only be cleared and carried along
    // with every frame the page shows.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    const DisplayAreas displays = ListDisplays();
    std::optional<WindowPlacement> place =
        WindowPlacement::Stored(application.Prefs(), displays.usable, displays.bounds);
    if (!place) {
        // With no display listed, a 1280 x 720 area is assumed so that a first size can still be
        // worked out. The missing position means centred.
        const SDL_Rect usable = displays.usable.empty() ? SDL_Rect{0, 0, 1280, 720} : displays.usable.front();
        const SDL_Point size = WindowPlacement::FirstSize(usable, {});
        place = WindowPlacement{std::nullopt, size.x, size.y};
    }
    const int x = place->framePosition ? place->framePosition->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = place->framePosition ? place->framePosition->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    // Created hidden and shown once the render device exists.
    m_window = SDL_CreateWindow("Dream Arena", x, y, place->width, place->height,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window == nullptr) {
        // The reason is copied before the shutdown, which could change SDL's error text. The
        // destructor does not run when a constructor throws, so the video system is stopped here.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: " + reason);
    }
    SDL_SetWindowMinimumSize(m_window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    m_device = RenderDevice::CreateForWindow(m_window, true);
    // Shown windowed first, so that the window manager has framed it: a full-screen start then knows
    // the window to give back.
    SDL_ShowWindow(m_window);
    // Lets SDL take in the events of showing the window before its frame is measured.
    SDL_PumpEvents();
    FitFrameIntoDisplay();
    if (m_application.FullScreen()) {
        ApplyFullScreen(true);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    Log::Info("Window open at {}x{}{}, drawn by the {} renderer", width, height,
              IsFullScreen() ? ", full screen" : "", m_device->DriverName());
}

Window::~Window() {
    m_device.reset();
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Rect Window::UsableArea() const {
    SDL_Rect usable{0, 0, 0, 0};
    // SDL gives a negative index when it cannot tell the display; the first one is used then. If
    // the query fails too, the window's own size is returned.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &usable) != 0) {
        SDL_GetWindowSize(m_window, &usable.w, &usable.h);
    }
    return usable;
}

Window::WindowedPlace Window::CurrentPlace() const {
    WindowedPlace place;
    SDL_GetWindowPosition(m_window, &place.position.x, &place.position.y);
    SDL_GetWindowSize(m_window, &place.width, &place.height);
    // SDL sets the borders to 0 when it cannot tell them, so such a window counts as unframed in
    // ApplyFullScreen.
    SDL_GetWindowBordersSize(m_window, &place.frame.top, &place.frame.left, &place.frame.bottom,
                             &place.frame.right);
    return place;
}

void Window::FitFrameIntoDisplay() {
    const WindowedPlace place = CurrentPlace();
    const SDL_Rect usable = UsableArea();
    // The frame counts as well: a window 1280 wide with borders of 1 on both sides needs 1282 and
    // is refitted on a usable width of 1280.
    if (place.width + place.frame.left + place.frame.right <= usable.w &&
        place.height + place.frame.top + place.frame.bottom <= usable.h) {
        return;
    }
    const SDL_Point size = WindowPlacement::FirstSize(usable, place.frame);
    SDL_SetWindowSize(m_window, size.x, size.y);
    SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::ApplyFullScreen(bool fullScreen) {
    // Recorded before anything else so that Update sees the request as handled and does not repeat
    // it each time.
    m_appliedFullScreen = fullScreen;
    if (fullScreen == IsFullScreen()) {
        return;
    }
    if (fullScreen) {
        // Has to be taken before the switch, after which size and position are those of the full
        // screen.
        m_windowedPlace = CurrentPlace();
    }
    // A window manager (which frames the window) switches and gives the window back by itself. A
    // bare X server ignores the request: there the window is made as large as the display first
    // (SDL reports the display's size at once, the picture would otherwise show only in part) and
    // put back by hand.
    const bool byHand = m_windowedPlace && !m_windowedPlace->frame.Framed();
    if (fullScreen && byHand) {
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display) == 0) {
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(m_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Cannot switch to {}: {}", fullScreen ? "full screen" : "a window", SDL_GetError());
        // The truth is what the window is.
        m_appliedFullScreen = IsFullScreen();
        // Correcting the application's setting too stops Update from trying the failed switch
        // again.
        m_application.SetFullScreen(m_appliedFullScreen);
        return;
    }
    if (!fullScreen && byHand) {
        // Done only after leaving full screen, so that the saved size applies to the window.
        SDL_SetWindowSize(m_window, m_windowedPlace->width, m_windowedPlace->height);
        SDL_SetWindowPosition(m_window, m_windowedPlace->position.x, m_windowedPlace->position.y);
    }
}

bool Window::IsFullScreen() const {
    // SDL's desktop full-screen flag contains this bit, so the test holds for both kinds of full
    // screen.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Drawn pixels per window unit: 2560 pixels across a window 1280 wide give 2. A width of 0 gives 1
// instead of a division by zero.
float Window::PixelScale() const {
    int windowWidth = 0;
    SDL_GetWindowSize(m_window, &windowWidth, nullptr);
    return windowWidth > 0 ? static_cast<float>(m_device->Width()) / static_cast<float>(windowWidth) : 1.0f;
}

void Window::StorePlace() {
    // In full screen the place saved before the switch is stored. If there is none, because the
    // window manager switched, the earlier stored placement is left as it was.
    const std::optional<WindowedPlace> place = IsFullScreen() ? m_windowedPlace : CurrentPlace();
    if (!place) {
        return;
    }
    // Stores the frame's corner, not the content's: content at y 130 under a title bar of 30 is
    // stored as 100.
    const WindowPlacement::Position frame{place->position.x - place->frame.left,
                                          place->position.y - place->frame.top};
    WindowPlacement{frame, place->width, place->height}.Store(m_application.Prefs());
}

bool Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        m_application.Quit();
        return true;
    case SDL_KEYDOWN: {
        const bool altEnter =
            event.key.keysym.scancode == SDL_SCANCODE_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
        // Repeats are ignored, or holding the key would flip the mode over and over. The window
        // itself changes at the next Update.
        if ((event.key.keysym.scancode == SDL_SCANCODE_F11 || altEnter) && event.key.repeat == 0) {
            m_application.SetFullScreen(!m_application.FullScreen());
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void Window::Update(Screen& screen) {
    // A changed setting goes first; only when it matches the applied state is a differing window
    // taken as the window manager's doing.
    if (m_application.FullScreen() != m_appliedFullScreen) {
        ApplyFullScreen(m_application.FullScreen());
    } else if (IsFullScreen() != m_appliedFullScreen) {
        // The window manager switched on its own (its own key or menu): that is the truth now.
        if (IsFullScreen()) {
            // A place kept from an earlier switch no longer tells where the window was, so it must
            // not be stored or restored.
            m_windowedPlace.reset();
        }
        m_appliedFullScreen = IsFullScreen();
        m_application.SetFullScreen(m_appliedFullScreen);
    }
    // Read after any switch above, so that the screen gets the size the device reports now.
    screen.SetSize(m_device->Width(), m_device->Height());
    screen.SetFullScreen(IsFullScreen());
}

} // namespace engine
