#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/EventHandlers.h"

#include <map>
#include <string>

namespace engine {

class EventSystem;
class InputSystem;

// Turns input into UI events for its event system, once a frame. Navigation (only while the event
// system sends navigation events): the named axes move the selection, one step when pushed and then
// repeating after m_repeatDelay at m_inputActionsPerSecond; the submit and cancel buttons go to the
// selected object. Pointers (the mouse's left button and every touch): enter and exit, down, up,
// click (released over the object it went down on) and drag. A press on anything but the selected
// control clears the selection, so a click on empty space leaves nothing selected.
class StandaloneInputModule : public Component {
public:
    std::string m_horizontalAxis = "Horizontal";
    std::string m_verticalAxis = "Vertical";
    std::string m_submitButton = "Submit";
    std::string m_cancelButton = "Cancel";
    float m_inputActionsPerSecond = 10.0f;
    float m_repeatDelay = 0.5f;

    static void DeclareFields(ComponentFields<StandaloneInputModule>& fields);

    void Process(EventSystem& events, const InputSystem& input, double realTime);

private:
    struct Pointer {
        Ref<SceneObject> hovered;
        Ref<SceneObject> pressed;
        Ref<SceneObject> clicked;
        Ref<SceneObject> dragged;
        Vec2 pressPosition;
        bool down = false;
    };

    bool SendMove(EventSystem& events, const InputSystem& input, double realTime);
    void SendSubmitOrCancel(EventSystem& events, const InputSystem& input);
    void ProcessPointer(EventSystem& events, int64_t id, Vec2 position, Vec2 delta, bool pressedNow,
                        bool held, bool releasedNow);
    void Hover(Pointer& pointer, SceneObject* over, PointerEventData& data);
    void Press(EventSystem& events, Pointer& pointer, SceneObject* over, PointerEventData& data);
    void Release(Pointer& pointer, SceneObject* over, PointerEventData& data);

    Vec2 m_lastMove;
    Vec2 m_previousAxes;
    int m_consecutiveMoves = 0;
    double m_lastMoveTime = 0.0;
    bool m_mouseSeen = false;
    std::map<int64_t, Pointer> m_pointers;
};

} // namespace engine
