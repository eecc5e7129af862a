/*
 * Turns a finger drag, input axes or the mouse position into one stick reading, and a button into
 * presses for the other handlers on the same object. A pointer-down claims the stick for one
 * pointer id, and drags and the release count only from that id. Value picks the source: the
 * stored drag while held, else the mouse direction while the mouse aims, else the axes. Update
 * first settles who aims, then whether to fire, and last places the knob from Value.
 */
#include "engine/ui/FixedJoystick.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kRadToDeg = 57.29578f;

// The angle between a vector and straight up, 0 to 180 degrees.
float AngleFromUp(Vec2 v) {
    const float length = v.Length();
    // The zero vector has no direction and gives 0. The clamp keeps a rounding error in the
    // quotient from leaving the range acos accepts, which would give NaN.
    return length > 0.0f ? std::acos(std::clamp(v.y / length, -1.0f, 1.0f)) * kRadToDeg : 0.0f;
}
} // namespace

void FixedJoystick::DeclareFields(ComponentFields<FixedJoystick>& fields) {
    fields
        .Check([](const Json& component, DecodeContext& context) {
            CheckInputAxisName(component, "m_horizontalAxis", context);
            CheckInputAxisName(component, "m_verticalAxis", context);
            CheckInputButtonName(component, "m_fireButton", context);
        })
        .Field("m_handleRange", &FixedJoystick::m_handleRange)
        .Field("m_deadZone", &FixedJoystick::m_deadZone)
        .Field("m_axisOptions", &FixedJoystick::m_axisOptions)
        .Field("m_snapX", &FixedJoystick::m_snapX)
        .Field("m_snapY", &FixedJoystick::m_snapY)
        .Field("m_handle", &FixedJoystick::m_handle)
        .Field("m_horizontalAxis", &FixedJoystick::m_horizontalAxis)
        .Field("m_verticalAxis", &FixedJoystick::m_verticalAxis)
        .Field("m_aimAtPointer", &FixedJoystick::m_aimAtPointer)
        .Field("m_aimOrigin", &FixedJoystick::m_aimOrigin)
        .Field("m_fireButton", &FixedJoystick::m_fireButton)
        .Field("m_showOnTouchOnly", &FixedJoystick::m_showOnTouchOnly);
}

// Takes one component as value and the whole vector as input, since the angle needs both. With
// (0.3, 0.9) the angle is about 18 degrees, so the horizontal call gives 0 and the vertical one 1.
// On a single-axis stick any value other than 0 becomes full deflection.
float FixedJoystick::Snap(float value, Vec2 input, bool horizontal) const {
    if (value == 0.0f) {
        return 0.0f;
    }
    if (m_axisOptions != AxisOptions::Both) {
        return value > 0.0f ? 1.0f : -1.0f;
    }
    // Eight directions: an axis counts only outside the 45-degree sector around the other axis.
    const float angle = AngleFromUp(input);
    if (horizontal) {
        return angle < 22.5f || angle > 157.5f ? 0.0f : (value > 0.0f ? 1.0f : -1.0f);
    }
    return angle > 67.5f && angle < 112.5f ? 0.0f : (value > 0.0f ? 1.0f : -1.0f);
}

// The order matters: drop the unused axis, apply the dead zone, limit the length to 1, then snap.
// Dropping the axis first keeps sideways movement from lifting a vertical stick out of its dead
// zone. Axes reading (1, 1) become about (0.71, 0.71) unless snapping is on.
Vec2 FixedJoystick::Shaped(Vec2 input) const {
    if (m_axisOptions == AxisOptions::Horizontal) {
        input.y = 0.0f;
    } else if (m_axisOptions == AxisOptions::Vertical) {
        input.x = 0.0f;
    }
    const float length = input.Length();
    if (length <= m_deadZone) {
        return {};
    }
    if (length > 1.0f) {
        input = input / length;
    }
    // Both axes snap by the angle of the unsnapped vector. For (0.3, 0.2), about 56 degrees from
    // up, the result is (1, 1); judged after x had become 1, the angle would be about 79 degrees
    // and y would drop to 0.
    const Vec2 raw = input;
    if (m_snapX) {
        input.x = Snap(raw.x, raw, true);
    }
    if (m_snapY) {
        input.y = Snap(raw.y, raw, false);
    }
    return input;
}

Vec2 FixedJoystick::AimOrigin() const {
    if (const SceneObject* origin = m_aimOrigin.Get()) {
        if (const Camera* camera = Camera::Main(GetWorld())) {
            return camera->WorldToScreenPoint(origin->GetTransform().Position()).XY();
        }
    }
    // The centre also serves when there is an origin object but no main camera.
    const Screen* screen = GetWorld().GetSystem<Screen>();
    return screen != nullptr ? screen->Size() * 0.5f : Vec2{};
}

Vec2 FixedJoystick::Value() const {
    if (m_held) {
        return m_dragValue;
    }
    const InputSystem* input = GetWorld().GetSystem<InputSystem>();
    if (input == nullptr) {
        return {};
    }
    if (AimsAtPointer()) {
        // Normalizing leaves only the direction, so the mouse's distance from the origin does not
        // change the deflection.
        return Shaped((input->MousePosition() - AimOrigin()).Normalized());
    }
    const Vec2 axes{m_horizontalAxis.empty() ? 0.0f : input->GetAxisRaw(m_horizontalAxis),
                    m_verticalAxis.empty() ? 0.0f : input->GetAxisRaw(m_verticalAxis)};
    return Shaped(axes);
}

void FixedJoystick::OnPointerDown(PointerEventData& eventData) {
    if (m_held) {
        return; // one finger works the stick at a time
    }
    const InputSystem* input = GetWorld().GetSystem<InputSystem>();
    if (eventData.pointerId == PointerEventData::kMouseId && input != nullptr && Hidden(*input)) {
        return; // a stick nobody can see is not grabbed by the mouse
    }
    // Claimed before the OnDrag call, which drops events unless their pointer holds the stick.
    // That call makes a press away from the centre deflect the stick at once.
    m_held = true;
    m_pointer = eventData.pointerId;
    OnDrag(eventData);
}

void FixedJoystick::OnDrag(PointerEventData& eventData) {
    const RectTransform* base = GetComponent<RectTransform>();
    if (!m_held || eventData.pointerId != m_pointer || base == nullptr) {
        return;
    }
    // Corners 0 and 2 are taken as opposite, so their midpoint is the centre, and the side from 0
    // to 1 is the diameter. With a 200-pixel side, a pointer 50 pixels right of the centre gives
    // (0.5, 0) before shaping. A base without size reads zero instead of dividing by zero.
    const auto corners = base->ScreenCorners();
    const Vec2 center = (corners[0] + corners[2]) * 0.5f;
    const float radius = Vec2::Distance(corners[0], corners[1]) * 0.5f;
    m_dragValue = radius > 0.0f ? Shaped((eventData.position - center) / radius) : Vec2{};
}

void FixedJoystick::OnPointerUp(PointerEventData& eventData) {
    if (m_held && eventData.pointerId == m_pointer) {
        m_held = false;
        m_dragValue = {};
    }
}

void FixedJoystick::OnDisable() {
    m_held = false;
    m_dragValue = {};
    // Sends the release here, since the handlers were told of a press and Update is what would
    // otherwise end it.
    if (m_firing) {
        PressOthers(false);
    }
}

void FixedJoystick::PressOthers(bool down) {
    m_firing = down;
    PointerEventData data;
    data.eventSystem = EventSystem::Current(GetWorld());
    data.pointerPress = &GetObject();
    data.pointerCurrent = &GetObject();
    if (const InputSystem* input = GetWorld().GetSystem<InputSystem>()) {
        data.position = input->MousePosition();
    }
    // The stick's own press is the knob's; the fire button presses only the other handlers here.
    for (const auto& component : GetObject().Components()) {
        // The data carries the default mouse id, so without this skip the stick could take the
        // fire button's press as a grab of itself.
        if (component == this || !component->IsEnabled()) {
            continue;
        }
        if (down) {
            if (auto* handler = dynamic_cast<IPointerDownHandler*>(component)) {
                handler->OnPointerDown(data);
            }
        } else if (auto* handler = dynamic_cast<IPointerUpHandler*>(component)) {
            handler->OnPointerUp(data);
        }
    }
}

void FixedJoystick::FollowAimDevice(const InputSystem& input) {
    if (!m_aimAtPointer) {
        return;
    }
    if (input.MouseMovedThisFrame() || input.GetMouseButtonDown(0)) {
        m_pointerAims = true;
    }
    const bool axesMoved = (!m_horizontalAxis.empty() && input.GetAxisRaw(m_horizontalAxis) != 0.0f) ||
                           (!m_verticalAxis.empty() && input.GetAxisRaw(m_verticalAxis) != 0.0f);
    // Checked last, so moving axes or a finger win over a mouse that moved in the same frame. The
    // mouse gets the aim back only when it next moves or clicks.
    if (axesMoved || m_held) {
        m_pointerAims = false;
    }
}

bool FixedJoystick::Hidden(const InputSystem& input) const {
    return m_showOnTouchOnly && !input.TouchSeen();
}

void FixedJoystick::ShowPictures(bool shown) {
    for (Graphic* graphic : GetObject().GetComponentsInChildren<Graphic>(true)) {
        // Only the transition tint changes, so each graphic keeps its own m_color for when it is
        // shown.
        graphic->SetTransitionColor(shown ? Color::White() : Color::Clear());
    }
}

bool FixedJoystick::MouseOverVisibleUi(const InputSystem& input) const {
    const EventSystem* events = EventSystem::Current(GetWorld());
    if (events == nullptr) {
        return false;
    }
    for (const RaycastResult& hit : events->RaycastAll(input.MousePosition())) {
        const FixedJoystick* stick = nullptr;
        // Climbs from the hit object to the nearest stick. Hits on a hidden stick are passed over,
        // and the search goes on to whatever lies beneath them.
        for (const Transform* at = &hit.object->GetTransform(); at != nullptr && stick == nullptr;
             at = at->Parent()) {
            stick = at->GetObject().GetComponent<FixedJoystick>();
        }
        if (stick == nullptr || !stick->Hidden(input)) {
            return true;
        }
    }
    return false;
}

void FixedJoystick::Update() {
    const InputSystem* input = GetWorld().GetSystem<InputSystem>();
    if (input == nullptr) {
        return;
    }
    const bool timeStopped = GetWorld().GetTime().TimeScale() == 0.0f;
    FollowAimDevice(*input);
    if (m_showOnTouchOnly) {
        ShowPictures(!Hidden(*input));
    }
    if (!m_fireButton.empty()) {
        if (!m_firing && input->GetButtonDown(m_fireButton)) {
            // A click on the UI (a pause button, the stick itself) belongs to the UI, and while time
            // stands still (a pause) a press from any device belongs to the menus. So does a press in
            // the frame time starts again: the click on a resume button may already have closed its
            // menu when the stick looks.
            const bool mouseOnUi =
                input->LastDevice() == InputSystem::Device::Mouse && MouseOverVisibleUi(*input);
            // If time runs again in frame 11, m_timeStoppedBefore is still true there, so the
            // earliest press that counts is one in frame 12.
            if (!mouseOnUi && !timeStopped && !m_timeStoppedBefore) {
                PressOthers(true);
            }
        } else if (m_firing && !input->GetButton(m_fireButton)) {
            PressOthers(false);
        }
    }
    if (RectTransform* handle = m_handle.Get()) {
        if (const RectTransform* base = GetComponent<RectTransform>()) {
            // Half the base's width is full travel on both axes: width 200, range 1 and a value of
            // (0.5, 0) put the knob at (100 * 0.5, 0), that is (50, 0).
            handle->m_anchoredPosition = Value() * (base->Size().x * 0.5f * m_handleRange);
        }
    }
    // Stored last, because the fire check above needs the previous frame's state.
    m_timeStoppedBefore = timeStopped;
}

} // namespace engine
