/*
 * Turns SDL's event queue into InputEvents. Poll first empties the queue into m_polled, noting
 * when the window last moved, then offers each event to the window handler and passes what is left
 * to Translate. Mouse positions and touches leave here in screen pixels with y pointing up, while
 * SDL's run downwards. Gamepads are opened when SDL announces them and kept in m_pads by instance
 * id until they are unplugged or the source is destroyed.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
using Kind = InputEvent::Kind;
} // namespace

SdlInputSource::SdlInputSource(SDL_Window* window, const Screen& screen, float pixelScale,
                               const std::filesystem::path& gamepadMappings, WindowHandler windowHandler)
    : m_window(window), m_screen(screen), m_pixelScale(pixelScale),
      m_windowHandler(std::move(windowHandler)) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A Nintendo pad's buttons by position, as every other pad's: the bottom one confirms in the
    // menus on every pad, and the screen names it after the pad's own print (PadLayout).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // The hints above come before this start, so that they already hold for the pads SDL finds
    // while starting. Pads plugged in beforehand are announced as SDL_CONTROLLERDEVICEADDED too,
    // so they are opened in Translate and need no separate search here.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("cannot start SDL's input: ") + SDL_GetError());
    }
    std::error_code error;
    // The error_code overload does not throw: a missing or unreachable path just skips the
    // mappings. A file that fails to load is logged, and input goes on without it.
    if (std::filesystem::is_regular_file(gamepadMappings, error)) {
        const int added = SDL_GameControllerAddMappingsFromFile(gamepadMappings.c_str());
        if (added < 0) {
            Log::Error("Cannot read the gamepad mappings in {}: {}", gamepadMappings.string(),
                       SDL_GetError());
        } else {
            Log::Info("{} gamepad mappings read from {}", added, gamepadMappings.string());
        }
    }
}

SdlInputSource::~SdlInputSource() {
    // Pads are closed while the controller subsystem still runs, since their handles do not
    // outlive it.
    for (auto& [id, pad] : m_pads) {
        SDL_GameControllerClose(pad);
    }
    // SDL counts the starts of each subsystem, so this balances the constructor's call and leaves
    // events running for other users.
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

Vec2 SdlInputSource::ToScreen(float x, float y) const {
    // Scales first, then flips y. With a scale of 2 and a screen 1080 high, window point (100, 40)
    // becomes (200, 1000).
    return {x * m_pixelScale, static_cast<float>(m_screen.Height()) - y * m_pixelScale};
}

void SdlInputSource::Poll(std::vector<InputEvent>& events) {
    // The frame's events are read first, so that a window change later in the queue still tells
    // the motion before it apart.
    m_polled.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        m_polled.push_back(event);
        if (MovesTheWindow(event)) {
            m_windowMovedAt = SDL_GetTicks64();
        }
    }
    for (const SDL_Event& polled : m_polled) {
        // A window change was already timed in the first loop, so it marks the motion around it
        // even when the handler takes the event itself.
        if (m_windowHandler && m_windowHandler(polled)) {
            continue;
        }
        Translate(polled, events);
    }
}

bool SdlInputSource::MovesTheWindow(const SDL_Event& event) {
    // SDL_Event is a union, so event.window may be read only once the type says it is a window
    // event.
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    const auto what = event.window.event;
    return what == SDL_WINDOWEVENT_MOVED || what == SDL_WINDOWEVENT_RESIZED ||
           what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
           what == SDL_WINDOWEVENT_MAXIMIZED || what == SDL_WINDOWEVENT_RESTORED;
}

void SdlInputSource::Translate(const SDL_Event& event, std::vector<InputEvent>& events) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats of a held key add no presses; the characters they type still arrive through
        // SDL_TEXTINPUT.
        if (event.key.repeat == 0) {
            events.push_back(
                InputEvent::Of(Kind::Key, event.key.keysym.scancode, 0, event.type == SDL_KEYDOWN));
        }
        break;
    case SDL_TEXTINPUT: {
        InputEvent text = InputEvent::Of(Kind::Text);
        text.text = event.text.text;
        events.push_back(std::move(text));
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            // A window that moves or resizes under a resting pointer (full screen in and out, which
            // takes several steps) moves the pointer in window coordinates too: the motion that
            // comes with it, or shortly after, is not the player's.
            const bool windowMoving =
                m_windowMovedAt != 0 && SDL_GetTicks64() - m_windowMovedAt < kWindowSettleMs;
            // Zero in m_windowMovedAt means no window change was seen yet. After a change noted at
            // 10000 ms, motion handled at 10249 ms is still PointerPlaced and at 10250 ms is
            // MouseMove again.
            InputEvent move = InputEvent::Of(windowMoving ? Kind::PointerPlaced : Kind::MouseMove);
            move.position = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            events.push_back(move);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                           : event.button.button == SDL_BUTTON_RIGHT  ? 1
                           : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
        // Other buttons, such as the side ones, map to -1 and give no event. The position goes
        // ahead of the button, so that whoever applies the events in order has the pointer at the
        // click before the press or release.
        if (button >= 0) {
            InputEvent move = InputEvent::Of(Kind::MouseMove);
            move.position = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            events.push_back(move);
            events.push_back(InputEvent::Of(Kind::MouseButton, button, 0, event.type == SDL_MOUSEBUTTONDOWN));
        }
        break;
    }
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            InputEvent wheel = InputEvent::Of(Kind::MouseWheel);
            // preciseY keeps the fractions of a step that smooth wheels and touchpads report.
            wheel.value = event.wheel.preciseY;
            events.push_back(wheel);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window and may stray outside it.
        InputEvent touch = InputEvent::Of(Kind::Touch, 0, static_cast<int64_t>(event.tfinger.fingerId));
        // These fractions are scaled by the screen's own size, so the pixel scale plays no part.
        // On a 1920 by 1080 screen, (1.2, 0.25) is clamped to (1, 0.25) and lands at (1920, 810).
        const float x = std::clamp(event.tfinger.x, 0.0f, 1.0f);
        const float y = std::clamp(event.tfinger.y, 0.0f, 1.0f);
        touch.position = {x * static_cast<float>(m_screen.Width()),
                          (1.0f - y) * static_cast<float>(m_screen.Height())};
        touch.phase = event.type == SDL_FINGERDOWN ? InputEvent::Phase::Began
                      : event.type == SDL_FINGERUP ? InputEvent::Phase::Ended
                                                   : InputEvent::Phase::Moved;
        events.push_back(touch);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // ADDED carries a device index; everything after it an instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (pad == nullptr) {
            Log::Error("Cannot open gamepad {}: {}", event.cdevice.which, SDL_GetError());
            break;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Opening an open pad again returns the same handle with its count raised, so the close
        // below drops only the extra count and the stored handle stays usable.
        if (m_pads.contains(id)) {
            SDL_GameControllerClose(pad); // already open: the start-up list and the event both named it
            break;
        }
        m_pads[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info("Gamepad connected: {}", name != nullptr ? name : "unnamed");
        events.push_back(InputEvent::Of(Kind::GamepadAdded, 0, id));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto it = m_pads.find(event.cdevice.which);
        // Only a pad that was opened here reports its removal, so each GamepadRemoved follows a
        // GamepadAdded with the same id.
        if (it != m_pads.end()) {
            SDL_GameControllerClose(it->second);
            m_pads.erase(it);
            Log::Info("Gamepad disconnected");
            events.push_back(InputEvent::Of(Kind::GamepadRemoved, 0, event.cdevice.which));
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        events.push_back(InputEvent::Of(Kind::GamepadButton, event.cbutton.button, event.cbutton.which,
                                        event.type == SDL_CONTROLLERBUTTONDOWN));
        break;
    case SDL_CONTROLLERAXISMOTION: {
        InputEvent axis = InputEvent::Of(Kind::GamepadAxis, event.caxis.axis, event.caxis.which);
        // The raw value runs from -32768 to 32767, so full negative deflection divides to slightly
        // below -1; the clamp brings it back to exactly -1.
        axis.value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        events.push_back(axis);
        break;
    }
    case SDL_WINDOWEVENT:
        // Losing the keyboard is the one window event that becomes input; moves and resizes only
        // count through the time noted in Poll.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            events.push_back(InputEvent::Of(Kind::FocusLost));
        }
        break;
    default:
        break;
    }
}

void SdlInputSource::ApplyCursor(bool visible, bool locked) {
    // Showing the cursor needs no window, but the grab does. Locking confines the pointer to the
    // window and does not hide it, so the two settings work independently.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    if (m_window != nullptr) {
        SDL_SetWindowGrab(m_window, locked ? SDL_TRUE : SDL_FALSE);
    }
}

} // namespace engine
