#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/EventHandlers.h"

#include <array>
#include <string>

namespace engine {

class InputSystem;
class RectTransform;

// An on-screen stick at a fixed place: pressing inside its round base and dragging moves the knob,
// and the stick reads the knob's offset, -1 to 1 on each axis (0 inside the dead zone). On a desktop
// the same stick is also worked without touching it: while nobody holds it, the named input axes
// deflect it (WASD or a gamepad stick), and with m_aimAtPointer it points from the aim origin (an
// object, through the main camera; the screen's centre without one) to the mouse. The mouse aims
// from the moment it moves or clicks until the stick's own axes or a finger on the stick take over;
// other keys never take the aim from it. The fire button (a mouse button or a trigger) presses the
// stick's object like a finger would, so a fire-button listener on it reacts to both; it does not
// while time stands still (time scale 0, a pause) nor in the frame time starts again.
// m_showOnTouchOnly keeps the stick invisible until the screen has been touched; the first touch on
// it already works the stick.
class FixedJoystick : public Component,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    float m_handleRange = 1.0f;
    float m_deadZone = 0.0f;
    AxisOptions m_axisOptions = AxisOptions::Both;
    bool m_snapX = false;
    bool m_snapY = false;
    Ref<RectTransform> m_handle;
    std::string m_horizontalAxis;
    std::string m_verticalAxis;
    bool m_aimAtPointer = false;
    Ref<SceneObject> m_aimOrigin;
    std::string m_fireButton;
    bool m_showOnTouchOnly = false;

    static void DeclareFields(ComponentFields<FixedJoystick>& fields);

    float Horizontal() const { return Value().x; }
    float Vertical() const { return Value().y; }
    Vec2 Direction() const { return Value(); }
    bool IsHeld() const { return m_held; }
    // The mouse is what aims the stick now.
    bool AimsAtPointer() const { return m_aimAtPointer && m_pointerAims && !m_held; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void OnDisable() override;
    void Update() override;

private:
    // The stick's reading now: held, or worked from the desktop's devices.
    Vec2 Value() const;
    Vec2 Shaped(Vec2 input) const;
    float Snap(float value, Vec2 input, bool horizontal) const;
    Vec2 AimOrigin() const;
    void PressOthers(bool down);
    // Hands the aim to the mouse when it moves, and back to the axes or a finger when they move.
    void FollowAimDevice(const InputSystem& input);
    // Hidden until the first touch; drawn transparent rather than switched off, so that the first
    // touch already hits it.
    void ShowPictures(bool shown);
    bool Hidden(const InputSystem& input) const;
    // The mouse is over a UI element other than a stick that is still hidden.
    bool MouseOverVisibleUi(const InputSystem& input) const;

    bool m_held = false;
    int64_t m_pointer = 0;
    Vec2 m_dragValue;
    bool m_firing = false;
    bool m_pointerAims = false;
    // Time stood still at the stick's last frame.
    bool m_timeStoppedBefore = false;
};

template <> struct EnumNames<FixedJoystick::AxisOptions> {
    static constexpr std::array<const char*, 3> kNames{"Both", "Horizontal", "Vertical"};
};

} // namespace engine
