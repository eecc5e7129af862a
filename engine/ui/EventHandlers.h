#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"

#include <cstdint>

namespace engine {

class EventSystem;

// What a UI handler is told. Handlers are interfaces that any component may implement; the event
// system calls them on the object an event is for, or, for pointer events, on the nearest ancestor of
// the object under the pointer that has a handler of that kind (every handler of that object is
// called).
struct BaseEventData {
    EventSystem* eventSystem = nullptr;
};

enum class MoveDirection { None, Left, Up, Right, Down };

struct AxisEventData : BaseEventData {
    Vec2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

struct PointerEventData : BaseEventData {
    static constexpr int64_t kMouseId = -1;

    int64_t pointerId = kMouseId; // the mouse, or a touch's finger id
    Vec2 position;                // screen pixels from the bottom-left corner
    Vec2 delta;
    Vec2 pressPosition;
    SceneObject* pointerPress = nullptr;   // the object that got the pointer-down
    SceneObject* pointerCurrent = nullptr; // the topmost object under the pointer
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press and release over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// The pointer moved while pressed on the object.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& eventData) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Keyboard or gamepad navigation while the object is selected.
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& eventData) = 0;
};

class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};

class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& eventData) = 0;
};

// Calling handlers.
namespace ExecuteEvents {

// The handlers of one kind on an object (enabled components only).
template <class Handler> std::vector<Handler*> HandlersOn(const SceneObject& object) {
    std::vector<Handler*> handlers;
    if (!object.IsActiveInHierarchy()) {
        return handlers;
    }
    for (const auto& component : object.Components()) {
        if (component->IsEnabled()) {
            if (auto* handler = dynamic_cast<Handler*>(component)) {
                handlers.push_back(handler);
            }
        }
    }
    return handlers;
}

// Calls every handler of the kind on the object; true when there was one.
template <class Handler, class Call> bool Execute(SceneObject* object, Call call) {
    if (object == nullptr) {
        return false;
    }
    const auto handlers = HandlersOn<Handler>(*object);
    for (Handler* handler : handlers) {
        call(*handler);
    }
    return !handlers.empty();
}

// The object itself or its nearest ancestor with a handler of the kind; none without one.
template <class Handler> SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* current = object; current != nullptr;) {
        if (!HandlersOn<Handler>(*current).empty()) {
            return current;
        }
        Transform* parent = current->GetTransform().Parent();
        current = parent != nullptr ? &parent->GetObject() : nullptr;
    }
    return nullptr;
}

// Calls the handlers of the nearest object that has one, from object up; returns that object.
template <class Handler, class Call> SceneObject* ExecuteHierarchy(SceneObject* object, Call call) {
    SceneObject* target = GetEventHandler<Handler>(object);
    Execute<Handler>(target, call);
    return target;
}

} // namespace ExecuteEvents

} // namespace engine
