/*
 * Builds input events from plain calls and holds them in one queue until the next poll takes them
 * all. The calls only append and touch no input state, so nothing here checks that a release had a
 * press or that a pad was added before it is used.
 */
#include "engine/input/InjectedInput.h"

namespace engine {

using Kind = InputEvent::Kind;

void InjectedInput::Poll(std::vector<InputEvent>& events) {
    // Appends, so events that are already in the list stay ahead of these. Clearing the queue
    // afterwards makes sure each event is delivered once.
    events.insert(events.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

void InjectedInput::KeyDown(SDL_Scancode key) {
    // The zero is the event's id, which key events do not use.
    m_queue.push_back(InputEvent::Of(Kind::Key, key, 0, true));
}
void InjectedInput::KeyUp(SDL_Scancode key) {
    m_queue.push_back(InputEvent::Of(Kind::Key, key, 0, false));
}

void InjectedInput::Tap(SDL_Scancode key) {
    KeyDown(key);
    KeyUp(key);
}

void InjectedInput::MouseMove(Vec2 position) {
    InputEvent event = InputEvent::Of(Kind::MouseMove);
    event.position = position;
    m_queue.push_back(event);
}

void InjectedInput::PointerPlaced(Vec2 position) {
    InputEvent event = InputEvent::Of(Kind::PointerPlaced);
    event.position = position;
    m_queue.push_back(event);
}

void InjectedInput::MouseButton(int button, bool down) {
    m_queue.push_back(InputEvent::Of(Kind::MouseButton, button, 0, down));
}

void InjectedInput::Click(Vec2 position, int button) {
    // The move is queued first so that the press and the release both happen at the new position.
    MouseMove(position);
    MouseButton(button, true);
    MouseButton(button, false);
}

void InjectedInput::MouseWheel(float notches) {
    InputEvent event = InputEvent::Of(Kind::MouseWheel);
    event.value = notches;
    m_queue.push_back(event);
}

void InjectedInput::Touch(int64_t finger, Vec2 position, InputEvent::Phase phase) {
    InputEvent event = InputEvent::Of(Kind::Touch, 0, finger);
    event.position = position;
    event.phase = phase;
    m_queue.push_back(event);
}

void InjectedInput::GamepadAdded(int64_t pad) {
    m_queue.push_back(InputEvent::Of(Kind::GamepadAdded, 0, pad));
}
void InjectedInput::GamepadRemoved(int64_t pad) {
    m_queue.push_back(InputEvent::Of(Kind::GamepadRemoved, 0, pad));
}

void InjectedInput::GamepadButton(int64_t pad, SDL_GameControllerButton button, bool down) {
    m_queue.push_back(InputEvent::Of(Kind::GamepadButton, button, pad, down));
}

void InjectedInput::GamepadAxis(int64_t pad, SDL_GameControllerAxis axis, float value) {
    InputEvent event = InputEvent::Of(Kind::GamepadAxis, axis, pad);
    // Passed on as given: a value outside -1 to 1 is not clamped here.
    event.value = value;
    m_queue.push_back(event);
}

void InjectedInput::FocusLost() {
    m_queue.push_back(InputEvent::Of(Kind::FocusLost));
}

void InjectedInput::Text(std::string text) {
    InputEvent event = InputEvent::Of(Kind::Text);
    event.text = std::move(text);
    // Moved rather than copied, since the event now owns the text and is not used again.
    m_queue.push_back(std::move(event));
}

} // namespace engine
