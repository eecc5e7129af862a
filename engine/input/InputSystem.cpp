/*
 * Gathers the events of its sources once a frame and turns them into state that the game can ask
 * for. BeginFrame clears what lasts a single frame, polls the sources, filters the list in Admit,
 * shows it to the taps and applies it event by event; the queries then read the result without
 * changing it. The taps see exactly the events the state is made from, so a recording made by a
 * tap can be replayed. Named axes and buttons are looked up in the InputMap and read as 0 or false
 * without one. HeldNow and Hold take out and put back state that lasts between frames.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/PadLayoutOfPad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
using Kind = InputEvent::Kind;
constexpr float kTriggerPressed = 0.5f;

// With a dead zone of 0.2, an axis at 0.2 gives 0, one at 0.6 gives 0.5 and one at -1 gives -1.
// For an axis within -1 to 1, a dead zone of 1 always takes the early return, so the division by 0
// is not reached.
float PastDeadZone(float value, float deadZone) {
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) {
        return 0.0f;
    }
    // Rescaled so that the axis starts at 0 just past the dead zone.
    return std::copysign(std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone)), value);
}

// Compares distance from 0 and keeps the sign. On a tie a stays, so a caller that passes its value
// so far as a lets the earlier device win.
float Larger(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}
} // namespace

// The map is copied, so the caller's own may go away or change afterwards. Null leaves this one
// empty.
InputSystem::InputSystem(const InputMap* map) {
    if (map != nullptr) {
        m_map = *map;
    }
}

// When several keys went down in the same frame, the one with the lowest scancode is returned.
std::optional<SDL_Scancode> InputSystem::KeyPressedThisFrame() const {
    for (size_t key = 0; key < m_keys.down.size(); ++key) {
        if (m_keys.down.test(key)) {
            return static_cast<SDL_Scancode>(key);
        }
    }
    return std::nullopt;
}

// Goes through the pads in the order they are listed, then by button number. Triggers are axes and
// are not found here.
std::optional<SDL_GameControllerButton> InputSystem::GamepadButtonPressedThisFrame() const {
    for (const Pad& pad : m_pads) {
        for (size_t button = 0; button < pad.buttons.down.size(); ++button) {
            if (pad.buttons.down.test(button)) {
                return static_cast<SDL_GameControllerButton>(button);
            }
        }
    }
    return std::nullopt;
}

// Keeps a pointer, so the source must live until it is removed. Adding it again changes nothing,
// so it is not polled twice. A new source is told the cursor's state at once, having missed the
// earlier changes.
void InputSystem::AddSource(InputSource& source) {
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) {
        m_sources.push_back(&source);
        source.ApplyCursor(m_cursorVisible, m_cursorLocked);
    }
}

void InputSystem::RemoveSource(InputSource& source) {
    std::erase(m_sources, &source);
}

// The pointer leads into m_pads, so it is to be used before a pad is added or removed.
InputSystem::Pad* InputSystem::FindPad(int64_t id) {
    const auto it = std::find_if(m_pads.begin(), m_pads.end(), [id](const Pad& pad) { return pad.id == id; });
    return it != m_pads.end() ? &*it : nullptr;
}

void InputSystem::BeginFrame(World&) {
    m_keys.NewFrame();
    m_mouse.NewFrame();
    m_mouseDelta = {};
    m_wheel = 0.0f;
    m_text.clear();
    m_mouseMoved = false;
    m_padRemoved = false;
    m_focusLost = false;
    // A touch that ended stays listed for the frame of its end, so that the game can see it, and
    // goes only now.
    std::erase_if(m_touches, [](const Touch& touch) { return touch.phase == InputEvent::Phase::Ended; });
    m_openTouches.NewFrame();
    for (Touch& touch : m_touches) {
        touch.delta = {};
        // A finger that rests sends no events, so a touch carried over starts the frame as Moved
        // with no delta, and Began lasts for one frame only.
        touch.phase = InputEvent::Phase::Moved;
    }
    for (Pad& pad : m_pads) {
        pad.buttons.NewFrame();
        // Saved before the new events come in: AnyBinding compares the two to tell a trigger just
        // pulled from one that was already held.
        pad.previousAxes = pad.axes;
    }
    m_events.clear();
    // A source must not add or remove sources from its Poll, as this loop is walking the list.
    for (InputSource* source : m_sources) {
        source->Poll(m_events);
    }
    // Before the taps, so that a recording gets no more events or open touches in a frame than
    // InputRecording::Read accepts.
    Admit();
    for (const auto& tap : m_taps) {
        tap(m_events);
    }
    for (const InputEvent& event : m_events) {
        Apply(event);
    }
}

// HeldNow and Hold copy a pad's axes as a whole, so HeldInput must have one place for each of
// SDL's axes.
static_assert(HeldInput::kPadAxes == SDL_CONTROLLER_AXIS_MAX);

// Lists the codes of what is held, in rising order. Presses and releases of this frame, wheel,
// text and touches are left out; Hold starts without touches.
InputSystem::Held InputSystem::HeldNow() const {
    Held held;
    for (size_t key = 0; key < m_keys.held.size(); ++key) {
        if (m_keys.held.test(key)) {
            held.keys.push_back(static_cast<int>(key));
        }
    }
    held.mousePosition = m_mousePosition;
    for (size_t button = 0; button < m_mouse.held.size(); ++button) {
        if (m_mouse.held.test(button)) {
            held.mouseButtons.push_back(static_cast<int>(button));
        }
    }
    for (const Pad& pad : m_pads) {
        HeldInput::Pad& copy = held.pads.emplace_back();
        copy.id = pad.id;
        copy.axes = pad.axes;
        for (size_t button = 0; button < pad.buttons.held.size(); ++button) {
            if (pad.buttons.held.test(button)) {
                copy.buttons.push_back(static_cast<int>(button));
            }
        }
    }
    held.lastDevice = m_lastDevice;
    held.touchSeen = m_touchSeen;
    held.cursorVisible = m_cursorVisible;
    held.cursorLocked = m_cursorLocked;
    return held;
}

void InputSystem::Hold(const Held& held) {
    const auto setAll = [](auto& buttons, const std::vector<int>& codes) {
        buttons.held.reset();
        // After the reset and before the codes are set, so that what is restored counts as held
        // but not as pressed in this frame.
        buttons.NewFrame();
        for (const int code : codes) {
            // Codes outside the set are skipped, since setting a bit out of range would throw.
            if (code >= 0 && static_cast<size_t>(code) < buttons.held.size()) {
                buttons.held.set(static_cast<size_t>(code));
            }
        }
    };
    setAll(m_keys, held.keys);
    setAll(m_mouse, held.mouseButtons);
    m_mousePosition = held.mousePosition;
    m_pads.clear();
    for (const HeldInput::Pad& source : held.pads) {
        Pad& pad = m_pads.emplace_back();
        pad.id = source.id;
        pad.axes = source.axes;
        // The same as the current axes, so a trigger restored past half way reads as held and not
        // as pulled just now.
        pad.previousAxes = source.axes;
        setAll(pad.buttons, source.buttons);
    }
    m_touches.clear();
    // Renewed together with the list of touches, so that the count does not go on holding places
    // for touches that are gone.
    m_openTouches = OpenTouches();
    m_lastDevice = held.lastDevice;
    m_touchSeen = held.touchSeen;
    // Through the setters, not the members, so that the sources are told as well.
    SetCursorVisible(held.cursorVisible);
    SetCursorLocked(held.cursorLocked);
}

void InputSystem::Admit() {
    // Cut down first, which also bounds the work below. The events that came last are the ones to
    // go.
    if (m_events.size() > kMaxEventsPerFrame) {
        Log::Error("{} input events came in one frame; the {} after the first {} are dropped",
                   m_events.size(), m_events.size() - kMaxEventsPerFrame, kMaxEventsPerFrame);
        m_events.resize(kMaxEventsPerFrame);
    }
    // The place for the next event that stays. It is never ahead of the event being looked at, so
    // nothing unread is overwritten and the order is kept.
    size_t kept = 0;
    for (InputEvent& event : m_events) {
        // A number that is not finite would spoil every position and aim worked out from it, and a
        // recording cannot hold it (JSON has no NaN).
        if (!std::isfinite(event.value) || !std::isfinite(event.position.x) ||
            !std::isfinite(event.position.y)) {
            continue;
        }
        // A touch event refused here does not reach Apply, so m_touches gets no touch that the
        // count did not let in.
        if (event.kind == Kind::Touch && !m_openTouches.Admit(event)) {
            continue;
        }
        if (event.kind == Kind::Text && !IsValidUtf8(event.text)) {
            // A keyboard layout or a script that sends other bytes must not reach the name field, the
            // profile or a recording: only its valid characters are typed.
            Log::Error("Typed text that is not UTF-8 was received; its invalid bytes are dropped");
            event.text = ValidUtf8Only(event.text);
            if (event.text.empty()) {
                continue;
            }
        }
        // Until something is dropped each event already stands in its place, and moving one onto
        // itself could lose its text.
        if (&m_events[kept] != &event) {
            m_events[kept] = std::move(event);
        }
        ++kept;
    }
    // Cuts off the moved-from rest: if the second of five events was dropped, the other four now
    // stand at 0 to 3.
    m_events.resize(kept);
}

void InputSystem::Apply(const InputEvent& event) {
    switch (event.kind) {
    case Kind::Key:
        // The code becomes an index, and a recording may hold any int, so it is tested first. A
        // code out of range does not make the keyboard the last device either.
        if (event.code >= 0 && event.code < SDL_NUM_SCANCODES) {
            m_keys.Set(static_cast<size_t>(event.code), event.down);
            m_lastDevice = Device::Keyboard;
        }
        break;
    case Kind::MouseMove:
        // Added up over the moves of a frame: from (10, 10) to (12, 10) and on to (15, 11) gives
        // (5, 1). The delta has to be taken before the position is replaced.
        m_mouseDelta += event.position - m_mousePosition;
        m_mousePosition = event.position;
        m_mouseMoved = true;
        m_lastDevice = Device::Mouse;
        break;
    case Kind::MouseButton:
        if (Valid(event.code)) {
            m_mouse.Set(static_cast<size_t>(event.code), event.down);
            m_lastDevice = Device::Mouse;
        }
        break;
    case Kind::MouseWheel:
        // Turning the wheel does not make the mouse the last device.
        m_wheel += event.value;
        break;
    case Kind::Touch: {
        m_touchSeen = true;
        m_lastDevice = Device::Touch;
        auto it = std::find_if(m_touches.begin(), m_touches.end(),
                               [&](const Touch& t) { return t.id == event.id; });
        if (it == m_touches.end()) {
            if (event.phase == InputEvent::Phase::Ended) {
                break; // the end of a touch that began before we looked
            }
            // A touch not known yet starts here as Began, even if its event says Moved.
            m_touches.push_back({event.id, event.position, {}, InputEvent::Phase::Began});
            break;
        }
        it->delta += event.position - it->position;
        it->position = event.position;
        // A move does not hide a beginning in the same frame: Began stays until the next
        // BeginFrame, so AnyPressThisFrame still sees it. An end replaces either phase.
        if (event.phase == InputEvent::Phase::Ended) {
            it->phase = InputEvent::Phase::Ended;
        } else if (it->phase != InputEvent::Phase::Began) {
            it->phase = InputEvent::Phase::Moved;
        }
        break;
    }
    case Kind::GamepadAdded:
        // A pad announced twice keeps its entry, and with it the buttons it holds.
        if (FindPad(event.id) == nullptr) {
            Pad pad;
            pad.id = event.id;
            m_pads.push_back(pad);
        }
        break;
    case Kind::GamepadRemoved: {
        // A pad that goes away releases what it held; nothing stays pressed.
        std::erase_if(m_pads, [&](const Pad& pad) { return pad.id == event.id; });
        m_padRemoved = true;
        break;
    }
    case Kind::GamepadButton:
        // Events of a pad that is not listed are ignored, so a source has to send GamepadAdded
        // first.
        if (Pad* pad = FindPad(event.id);
            pad != nullptr && event.code >= 0 && event.code < SDL_CONTROLLER_BUTTON_MAX) {
            pad->buttons.Set(static_cast<size_t>(event.code), event.down);
            m_lastDevice = Device::Gamepad;
            m_lastPad = event.id;
        }
        break;
    case Kind::GamepadAxis:
        if (Pad* pad = FindPad(event.id);
            pad != nullptr && event.code >= 0 && event.code < SDL_CONTROLLER_AXIS_MAX) {
            pad->axes[static_cast<size_t>(event.code)] = std::clamp(event.value, -1.0f, 1.0f);
            // The axis takes its new value in any case, but only a push past half way makes the
            // pad the last device, so a stick that drifts a little does not take over from the
            // mouse or the keyboard.
            if (std::abs(event.value) > 0.5f) {
                m_lastDevice = Device::Gamepad;
                m_lastPad = event.id;
            }
        }
        break;
    case Kind::FocusLost:
        m_focusLost = true;
        // A key let go while another window has the focus may never be reported, so everything is
        // released here. The pads stay listed, with their axes at 0 until the next axis event.
        m_keys.ReleaseAll();
        m_mouse.ReleaseAll();
        for (Pad& pad : m_pads) {
            pad.buttons.ReleaseAll();
            pad.axes = {};
        }
        break;
    case Kind::Text:
        m_text += event.text;
        m_lastDevice = Device::Keyboard;
        break;
    case Kind::PointerPlaced:
        // The player did not move the mouse: nothing under it is hovered into a selection and the
        // aim does not change hands, but the pointer is where it now is in the window.
        m_mousePosition = event.position;
        break;
    }
}

// Null both without a map and for an unknown name; the callers turn either into 0.
const InputMap::Axis* InputSystem::FindAxis(std::string_view name) const {
    if (!m_map) {
        return nullptr;
    }
    const auto it = m_map->axes.find(name);
    return it != m_map->axes.end() ? &it->second : nullptr;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    const InputMap::Axis* found = FindAxis(name);
    if (found == nullptr) {
        return 0.0f;
    }
    const InputMap::Axis& axis = *found;
    auto anyKey = [this](const std::vector<SDL_Scancode>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](SDL_Scancode key) { return m_keys.held.test(key); });
    };
    // Keys give 1, 0 or -1, and opposite ones held together cancel out. A pad replaces this only
    // by being further from 0: with a key at -1 a stick at 0.4 changes nothing, and with no key
    // held it gives 0.4.
    float value = static_cast<float>(anyKey(axis.positive)) - static_cast<float>(anyKey(axis.negative));
    for (const Pad& pad : m_pads) {
        auto anyButton = [&pad](const std::vector<int>& buttons) {
            return std::any_of(buttons.begin(), buttons.end(), [&pad](int button) {
                return pad.buttons.held.test(static_cast<size_t>(button));
            });
        };
        value = Larger(value, static_cast<float>(anyButton(axis.gamepadPositive)) -
                                  static_cast<float>(anyButton(axis.gamepadNegative)));
        // A negative number means that no stick is bound to this axis.
        if (axis.gamepadAxis >= 0) {
            const float stick = PastDeadZone(pad.axes[static_cast<size_t>(axis.gamepadAxis)], axis.deadZone);
            value = Larger(value, axis.invert ? -stick : stick);
        }
    }
    return value;
}

// Looks at what went down in this frame, so holding a key gives 1 or -1 once and then 0. Sticks
// are not read here, and presses both ways in one frame give 0.
float InputSystem::GetAxisPressed(std::string_view name) const {
    const InputMap::Axis* found = FindAxis(name);
    if (found == nullptr) {
        return 0.0f;
    }
    const InputMap::Axis& axis = *found;
    auto keyWentDown = [this](const std::vector<SDL_Scancode>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](SDL_Scancode key) { return m_keys.down.test(key); });
    };
    auto padButtonWentDown = [this](const std::vector<int>& buttons) {
        return std::any_of(m_pads.begin(), m_pads.end(), [&buttons](const Pad& pad) {
            return std::any_of(buttons.begin(), buttons.end(), [&pad](int button) {
                return pad.buttons.down.test(static_cast<size_t>(button));
            });
        });
    };
    const bool positive = keyWentDown(axis.positive) || padButtonWentDown(axis.gamepadPositive);
    const bool negative = keyWentDown(axis.negative) || padButtonWentDown(axis.gamepadNegative);
    return static_cast<float>(positive) - static_cast<float>(negative);
}

// Applies one test to the name's keys, mouse buttons, pad buttons and triggers, and stops at the
// first that passes. The sets of bits differ in size, so the test must be a generic lambda. As one
// binding is enough, GetButtonUp is true when one is let go while another is still held.
template <class Test> bool InputSystem::AnyBinding(std::string_view name, Test test) const {
    if (!m_map) {
        return false;
    }
    const auto it = m_map->buttons.find(name);
    if (it == m_map->buttons.end()) {
        return false;
    }
    const InputMap::Button& button = it->second;
    for (SDL_Scancode key : button.keys) {
        if (test(m_keys, static_cast<size_t>(key))) {
            return true;
        }
    }
    for (int mouse : button.mouse) {
        if (test(m_mouse, static_cast<size_t>(mouse))) {
            return true;
        }
    }
    for (const Pad& pad : m_pads) {
        for (int padButton : button.gamepad) {
            if (test(pad.buttons, static_cast<size_t>(padButton))) {
                return true;
            }
        }
        for (int axis : button.gamepadAxes) {
            // A trigger counts as a button pressed past half way.
            Buttons<1> trigger;
            // Plays the last frame and this one through a set of one button, so that Set works out
            // press and release as for a real one. From 0.3 to 0.8 the trigger goes down, from 0.8
            // to 0.9 it is just held, and from 0.8 to 0.3 it goes up.
            trigger.held.set(0, pad.previousAxes[static_cast<size_t>(axis)] > kTriggerPressed);
            trigger.NewFrame();
            trigger.Set(0, pad.axes[static_cast<size_t>(axis)] > kTriggerPressed);
            if (test(trigger, 0)) {
                return true;
            }
        }
    }
    return false;
}

bool InputSystem::GetButton(std::string_view name) const {
    return AnyBinding(name, [](const auto& buttons, size_t index) { return buttons.held.test(index); });
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    return AnyBinding(name, [](const auto& buttons, size_t index) { return buttons.down.test(index); });
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    return AnyBinding(name, [](const auto& buttons, size_t index) { return buttons.up.test(index); });
}

// The plain value, without dead zone or map, of the pad pushed furthest: of 0.3 and -0.7 it
// returns -0.7.
float InputSystem::GamepadAxis(SDL_GameControllerAxis axis) const {
    float value = 0.0f;
    for (const Pad& pad : m_pads) {
        value = Larger(value, pad.axes[static_cast<size_t>(axis)]);
    }
    return value;
}

// The last pad is set by a button event or a push past half way, and it stays set when that pad is
// removed. Until then a fixed layout is returned.
PadLayout InputSystem::LastPadLayout() const {
    return m_lastPad ? PadLayoutOfPad(*m_lastPad) : PadLayout::Xbox;
}

bool InputSystem::GamepadButton(SDL_GameControllerButton button) const {
    return std::any_of(m_pads.begin(), m_pads.end(), [button](const Pad& pad) {
        return pad.buttons.held.test(static_cast<size_t>(button));
    });
}

// Counts what began in this frame, not what is held. Sticks, triggers and the wheel do not count.
bool InputSystem::AnyPressThisFrame() const {
    return m_keys.down.any() || m_mouse.down.any() ||
           std::any_of(m_pads.begin(), m_pads.end(), [](const Pad& pad) { return pad.buttons.down.any(); }) ||
           std::any_of(m_touches.begin(), m_touches.end(),
                       [](const Touch& touch) { return touch.phase == InputEvent::Phase::Began; });
}

// The value is kept for sources added later, and those already here get both cursor settings on
// each call, even when nothing changed.
void InputSystem::SetCursorVisible(bool visible) {
    m_cursorVisible = visible;
    for (InputSource* source : m_sources) {
        source->ApplyCursor(m_cursorVisible, m_cursorLocked);
    }
}

void InputSystem::SetCursorLocked(bool locked) {
    m_cursorLocked = locked;
    for (InputSource* source : m_sources) {
        source->ApplyCursor(m_cursorVisible, m_cursorLocked);
    }
}

} // namespace engine
