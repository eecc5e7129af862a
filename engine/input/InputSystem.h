#pragma once

#include "engine/core/Vec.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/HeldInput.h"
#include "engine/input/InputBounds.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/input/PadLayout.h"

#include <SDL_gamecontroller.h>
#include <SDL_scancode.h>
#include <array>
#include <bitset>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The state of every input device for the current frame, read by components: keys by scancode, the
// mouse (position in screen pixels from the bottom-left corner, buttons 0 left, 1 right, 2 middle),
// touches, gamepads (any number, hot-plugged), and the named axes and buttons of the input map. At
// the start of each frame it polls its sources; "down" and "up" mean during this frame. Tests and
// bots drive it through an InjectedInput source like any other. It takes in only what it can use
// safely: finite numbers, text that is valid UTF-8 (other bytes are dropped), and no more touches and
// events than InputBounds.h allows.
class InputSystem final : public WorldSystem {
public:
    using Device = InputDevice;
    struct Touch {
        int64_t id = 0;
        Vec2 position;
        Vec2 delta;
        InputEvent::Phase phase = InputEvent::Phase::Began;
    };

    // The system keeps its own copy of the map, so that the player's rebindings change only it.
    explicit InputSystem(const InputMap* map = nullptr);

    // The named axes and buttons in use: none without a map.
    const InputMap* Map() const { return m_map ? &*m_map : nullptr; }
    void SetMap(InputMap map) { m_map = std::move(map); }

    void AddSource(InputSource& source);
    void RemoveSource(InputSource& source);
    // Adds a listener that sees each frame's events from all sources, in order, as they are taken in and
    // before they are applied (recording); listeners hear them in the order they were added.
    void AddEventTap(std::function<void(std::span<const InputEvent>)> tap) {
        m_taps.push_back(std::move(tap));
    }

    using Held = HeldInput;
    Held HeldNow() const;
    // Takes over what is held without any of it counting as pressed in the next frame; codes out of
    // range are left out.
    void Hold(const Held& held);
    void BeginFrame(World& world) override;

    // The value of a named axis, -1 to 1, without smoothing: the largest deflection among its keys,
    // gamepad axes (past the dead zone) and gamepad buttons. Unknown names read 0.
    float GetAxisRaw(std::string_view name) const;
    // 1 or -1 when a key or gamepad button of the named axis went down this frame in that direction,
    // also when it came up again within the frame (a quick tap that GetAxisRaw never sees); else 0.
    float GetAxisPressed(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool GetKey(SDL_Scancode key) const { return m_keys.held.test(key); }
    bool GetKeyDown(SDL_Scancode key) const { return m_keys.down.test(key); }
    bool GetKeyUp(SDL_Scancode key) const { return m_keys.up.test(key); }
    // The lowest-numbered key that went down this frame; none when no key did.
    std::optional<SDL_Scancode> KeyPressedThisFrame() const;
    // A gamepad button that went down this frame on any pad; none when no button did.
    std::optional<SDL_GameControllerButton> GamepadButtonPressedThisFrame() const;

    Vec2 MousePosition() const { return m_mousePosition; }
    Vec2 MouseDelta() const { return m_mouseDelta; }
    float MouseWheel() const { return m_wheel; }
    bool GetMouseButton(int button) const {
        return Valid(button) && m_mouse.held.test(static_cast<size_t>(button));
    }
    bool GetMouseButtonDown(int button) const {
        return Valid(button) && m_mouse.down.test(static_cast<size_t>(button));
    }
    bool GetMouseButtonUp(int button) const {
        return Valid(button) && m_mouse.up.test(static_cast<size_t>(button));
    }
    // The mouse moved during this frame.
    bool MouseMovedThisFrame() const { return m_mouseMoved; }

    // The characters typed during this frame (UTF-8, after the keyboard layout).
    const std::string& TextTyped() const { return m_text; }

    // Touches of this frame, including those that ended in it.
    const std::vector<Touch>& Touches() const { return m_touches; }

    size_t GamepadCount() const { return m_pads.size(); }
    // The largest deflection of an axis over all pads, -1..1.
    float GamepadAxis(SDL_GameControllerAxis axis) const;
    bool GamepadButton(SDL_GameControllerButton button) const;
    // Whether a key, a mouse button or a pad button went down, or a finger touched, this frame.
    bool AnyPressThisFrame() const;
    // A pad was unplugged this frame.
    bool GamepadRemovedThisFrame() const { return m_padRemoved; }
    // The window lost the keyboard this frame.
    bool FocusLostThisFrame() const { return m_focusLost; }

    // The device that gave the latest input; touch controls show themselves once it was a touch.
    Device LastDevice() const { return m_lastDevice; }
    // The layout of the pad that gave the latest pad input, which names pad buttons on screen; Xbox
    // before any.
    PadLayout LastPadLayout() const;
    bool TouchSeen() const { return m_touchSeen; }

    void SetCursorVisible(bool visible);
    void SetCursorLocked(bool locked);
    bool CursorVisible() const { return m_cursorVisible; }
    bool CursorLocked() const { return m_cursorLocked; }

private:
    const InputMap::Axis* FindAxis(std::string_view name) const;
    template <size_t N> struct Buttons {
        std::bitset<N> held;
        std::bitset<N> down;
        std::bitset<N> up;
        void Set(size_t index, bool pressed) {
            if (pressed && !held.test(index)) {
                down.set(index);
            } else if (!pressed && held.test(index)) {
                up.set(index);
            }
            held.set(index, pressed);
        }
        void NewFrame() {
            down.reset();
            up.reset();
        }
        void ReleaseAll() {
            up |= held;
            held.reset();
        }
    };
    struct Pad {
        int64_t id = 0;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<float, SDL_CONTROLLER_AXIS_MAX> previousAxes{};
        Buttons<SDL_CONTROLLER_BUTTON_MAX> buttons;
    };

    static bool Valid(int button) { return button >= 0 && button < 3; }
    // Drops from this frame's events what the system does not take in.
    void Admit();
    void Apply(const InputEvent& event);
    Pad* FindPad(int64_t id);
    // Held, went down, went up, for one named button.
    template <class Test> bool AnyBinding(std::string_view name, Test test) const;

    std::optional<InputMap> m_map;
    std::vector<InputSource*> m_sources;
    std::vector<InputEvent> m_events;
    std::vector<std::function<void(std::span<const InputEvent>)>> m_taps;
    Buttons<SDL_NUM_SCANCODES> m_keys;
    Buttons<3> m_mouse;
    Vec2 m_mousePosition;
    Vec2 m_mouseDelta;
    float m_wheel = 0.0f;
    std::string m_text;
    bool m_mouseMoved = false;
    std::vector<Touch> m_touches;
    OpenTouches m_openTouches;
    std::vector<Pad> m_pads;
    bool m_padRemoved = false;
    bool m_focusLost = false;
    Device m_lastDevice = Device::Keyboard;
    std::optional<int64_t> m_lastPad;
    bool m_touchSeen = false;
    bool m_cursorVisible = true;
    bool m_cursorLocked = false;
};

} // namespace engine
