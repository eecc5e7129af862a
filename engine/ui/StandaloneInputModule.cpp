/*
 * Turns one frame of input state into calls on UI handlers. Process is the way in: it handles
 * navigation first, then the mouse, then the touches, and submit or cancel is looked at just in
 * frames where SendMove sent nothing. Mouse and touches share one path, ProcessPointer, which
 * finds the object under the position, fills one PointerEventData and takes it through hover,
 * press, drag and release in that order. Between frames, m_pointers keeps what each pointer hovers
 * and holds down, while the last move, its time and the run count pace the repeats.
 */
#include "engine/ui/StandaloneInputModule.h"

#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <set>

namespace engine {

namespace {
// How far an axis must be pushed for a move.
constexpr float kMoveDeadZone = 0.6f;

// Reduces a two-axis push to one direction. Lengths are compared squared, so the 0.6 limit becomes
// 0.36: {0.5, 0.5} gives 0.5 and passes although neither axis reaches 0.6 alone. When both axes
// are equally strong the vertical one wins, so that push is Up.
MoveDirection DirectionOf(Vec2 move) {
    if (move.SquaredLength() < kMoveDeadZone * kMoveDeadZone) {
        return MoveDirection::None;
    }
    if (std::abs(move.x) > std::abs(move.y)) {
        return move.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    }
    return move.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}
} // namespace

void StandaloneInputModule::DeclareFields(ComponentFields<StandaloneInputModule>& fields) {
    fields
        .Check([](const Json& component, DecodeContext& context) {
            // The check reads the component's JSON, not the members, so these strings must stay
            // equal to the field names declared below.
            CheckInputAxisName(component, "m_horizontalAxis", context);
            CheckInputAxisName(component, "m_verticalAxis", context);
            CheckInputButtonName(component, "m_submitButton", context);
            CheckInputButtonName(component, "m_cancelButton", context);
        })
        .Field("m_horizontalAxis", &StandaloneInputModule::m_horizontalAxis)
        .Field("m_verticalAxis", &StandaloneInputModule::m_verticalAxis)
        .Field("m_submitButton", &StandaloneInputModule::m_submitButton)
        .Field("m_cancelButton", &StandaloneInputModule::m_cancelButton)
        .Field("m_inputActionsPerSecond", &StandaloneInputModule::m_inputActionsPerSecond)
        .Field("m_repeatDelay", &StandaloneInputModule::m_repeatDelay);
}

void StandaloneInputModule::Process(EventSystem& events, const InputSystem& input, double realTime) {
    if (events.m_sendNavigationEvents) {
        if (!SendMove(events, input, realTime)) {
            SendSubmitOrCancel(events, input);
        }
    } else {
        // Axes held through a pause in navigation count as new pushes only once released.
        m_previousAxes = {input.GetAxisRaw(m_horizontalAxis), input.GetAxisRaw(m_verticalAxis)};
    }

    // Until the mouse has moved or clicked once it gets no pointer, so a cursor that merely rests
    // over a control does not hover it while the player uses keys or touch.
    m_mouseSeen |= input.MouseMovedThisFrame() || input.GetMouseButtonDown(0);
    if (m_mouseSeen) {
        ProcessPointer(events, PointerEventData::kMouseId, input.MousePosition(), input.MouseDelta(),
                       input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0));
    }
    std::set<int64_t> touching;
    for (const InputSystem::Touch& touch : input.Touches()) {
        touching.insert(touch.id);
        // A touch whose Began was missed still counts as new while its pointer is not down; the
        // lookup also creates the entry. If the first phase seen is Ended, the single call below
        // both presses and releases it.
        const bool began = touch.phase == InputEvent::Phase::Began || !m_pointers[touch.id].down;
        const bool ended = touch.phase == InputEvent::Phase::Ended;
        ProcessPointer(events, touch.id, touch.position, touch.delta, began, !ended, ended);
        if (ended) {
            m_pointers.erase(touch.id);
        }
    }
    // Touches that vanished without an end (the window lost them) are let go.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        if (it->first != PointerEventData::kMouseId && !touching.contains(it->first)) {
            // No position is known for a vanished touch, so the event carries just its id and
            // event system, and null stands for the object under it.
            PointerEventData data;
            data.eventSystem = &events;
            data.pointerId = it->first;
            Release(it->second, nullptr, data);
            it = m_pointers.erase(it);
        } else {
            ++it;
        }
    }
}

// Sends at most one move and returns whether it did. With the default settings, a key held from
// time 0 moves at 0, again once 0.5 s have passed, then about every 0.1 s (1 / 10), each time in
// the first frame after the wait.
bool StandaloneInputModule::SendMove(EventSystem& events, const InputSystem& input, double realTime) {
    const Vec2 held{input.GetAxisRaw(m_horizontalAxis), input.GetAxisRaw(m_verticalAxis)};
    const Vec2 pressed{input.GetAxisPressed(m_horizontalAxis), input.GetAxisPressed(m_verticalAxis)};
    // A key tapped within one frame is already up again: its press still moves once.
    const Vec2 move{held.x != 0.0f ? held.x : pressed.x, held.y != 0.0f ? held.y : pressed.y};
    // A new push skips the repeat wait. Either axis leaving zero is enough, so adding Up while
    // Right is held moves at once.
    const bool pushedNow = pressed != Vec2{} || (m_previousAxes.x == 0.0f && move.x != 0.0f) ||
                           (m_previousAxes.y == 0.0f && move.y != 0.0f);
    // Stored ahead of the early returns; otherwise a push that sends nothing would look new again
    // in the next frame.
    m_previousAxes = held;
    if (move == Vec2{}) {
        m_consecutiveMoves = 0;
        return false;
    }
    // A positive dot product means the move turned by less than a right angle: {1, 0} then {1, 1}
    // gives 1 and continues the run, {1, 0} then {0, 1} gives 0 and starts another.
    const bool sameDirection = Vec2::Dot(move, m_lastMove) > 0.0f;
    bool allow = pushedNow;
    if (!allow) {
        const double wait =
            sameDirection && m_consecutiveMoves == 1 ? m_repeatDelay : 1.0 / m_inputActionsPerSecond;
        allow = realTime > m_lastMoveTime + wait;
    }
    if (!allow) {
        return false;
    }
    AxisEventData data;
    data.eventSystem = &events;
    data.moveVector = move;
    data.moveDir = DirectionOf(move);
    // A stick eased from 0 to 0.3 spends its new push here without moving. When it reaches 0.7 the
    // time check lets it through instead, with the short wait because the count is 0.
    if (data.moveDir == MoveDirection::None) {
        m_consecutiveMoves = 0;
        return false;
    }
    ExecuteEvents::Execute<IMoveHandler>(events.CurrentSelectedGameObject(),
                                         [&](IMoveHandler& h) { h.OnMove(data); });
    // The step is counted whether or not a selected object handled it, so the repeat pace depends
    // on input alone. A turn restarts the run at 1, which brings back the long delay.
    if (!sameDirection) {
        m_consecutiveMoves = 0;
    }
    ++m_consecutiveMoves;
    m_lastMoveTime = realTime;
    m_lastMove = move;
    return true;
}

void StandaloneInputModule::SendSubmitOrCancel(EventSystem& events, const InputSystem& input) {
    SceneObject* selected = events.CurrentSelectedGameObject();
    if (selected == nullptr) {
        return;
    }
    BaseEventData data{&events};
    if (input.GetButtonDown(m_submitButton)) {
        ExecuteEvents::Execute<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    }
    if (input.GetButtonDown(m_cancelButton)) {
        ExecuteEvents::Execute<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(data); });
    }
}

// Hovering is updated before the press, so an object is entered before it is pressed. A press and
// a release in the same frame both get through, in that order.
void StandaloneInputModule::ProcessPointer(EventSystem& events, int64_t id, Vec2 position, Vec2 delta,
                                           bool pressedNow, bool held, bool releasedNow) {
    Pointer& pointer = m_pointers[id];
    const auto hits = events.RaycastAll(position);
    SceneObject* over = hits.empty() ? nullptr : hits.front().object;
    PointerEventData data;
    data.eventSystem = &events;
    data.pointerId = id;
    data.position = position;
    data.delta = delta;
    data.pointerCurrent = over;
    data.pressPosition = pointer.pressPosition;
    data.pointerPress = pointer.pressed.Get();

    Hover(pointer, over, data);
    if (pressedNow && !pointer.down) {
        Press(events, pointer, over, data);
    }
    if (held && pointer.down && delta != Vec2{}) {
        ExecuteEvents::Execute<IDragHandler>(pointer.dragged.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
    if (releasedNow && pointer.down) {
        Release(pointer, over, data);
    }
    if (releasedNow && id != PointerEventData::kMouseId) {
        // A lifted finger no longer hovers anything.
        Hover(pointer, nullptr, data);
    }
}

void StandaloneInputModule::Hover(Pointer& pointer, SceneObject* over, PointerEventData& data) {
    // The target is chosen by its enter handler alone, so moving between objects that resolve to
    // the same handler sends nothing. The exit goes out before the enter.
    SceneObject* entered = ExecuteEvents::GetEventHandler<IPointerEnterHandler>(over);
    SceneObject* previous = pointer.hovered.Get();
    if (entered == previous) {
        return;
    }
    ExecuteEvents::Execute<IPointerExitHandler>(previous,
                                                [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    pointer.hovered = entered;
    ExecuteEvents::Execute<IPointerEnterHandler>(entered,
                                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

// Starts a press and remembers who gets the events that follow it. The selection is dropped before
// the down handlers run, so a handler that selects its own object keeps that selection.
void StandaloneInputModule::Press(EventSystem& events, Pointer& pointer, SceneObject* over,
                                  PointerEventData& data) {
    pointer.down = true;
    pointer.pressPosition = data.position;
    data.pressPosition = data.position;
    // Pressing anything but the selected control (or nothing) gives up the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != events.CurrentSelectedGameObject()) {
        events.SetSelectedGameObject(nullptr);
    }
    SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    pointer.clicked = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The later pointer up goes to the object that took the down or, if none did, to the click
    // target.
    pointer.pressed = pressed != nullptr ? pressed : pointer.clicked.Get();
    pointer.dragged = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    data.pointerPress = pointer.pressed.Get();
}

// Ends a press: up goes to the pressed object wherever the pointer is now, then a click follows if
// the handler found under the pointer is the one remembered at the press. Pressing a button and
// letting go over another gives an up and no click.
void StandaloneInputModule::Release(Pointer& pointer, SceneObject* over, PointerEventData& data) {
    pointer.down = false;
    ExecuteEvents::Execute<IPointerUpHandler>(pointer.pressed.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clicked = pointer.clicked.Get();
    if (clicked != nullptr && clicked == ExecuteEvents::GetEventHandler<IPointerClickHandler>(over)) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    pointer.pressed.Reset();
    pointer.clicked.Reset();
    pointer.dragged.Reset();
}

} // namespace engine
