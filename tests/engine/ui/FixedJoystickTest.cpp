/*
 * Checks how an on-screen stick turns fingers, keys, mouse aim and gamepad axes into a direction,
 * and which of them wins when several act. The fixture builds its scene object by object and puts
 * a press counter on the same object as the stick. Tests set the stick's public fields, queue
 * input, run frames and then read the direction. A finger on the stick overrides the keys and the
 * mouse aim, while the fire button sends presses to the stick's object without grabbing the knob.
 */
#include "engine/ui/FixedJoystick.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/support/PresentationGame.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using engine::FixedJoystick;
using engine::Vec2;

// Counts the presses the fire button (or a finger) makes on the stick's object.
class PressCounter : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    int downs = 0;
    int ups = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(engine::PointerEventData&) override { ++ups; }
};

// A 400 x 200 screen with a 100-unit stick whose centre is at (300, 100).
class Joystick : public ::testing::Test {
protected:
    Joystick() {
        auto& world = game.World();
        auto& events = world.CreateObject("events");
        events.AddComponent<engine::EventSystem>();
        events.AddComponent<engine::StandaloneInputModule>();
        auto& canvas = world.CreateObject("canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::GraphicRaycaster>();
        auto& object = world.CreateObject("Fire Joystick", &canvas);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // The canvas centre is (200, 100), so this offset puts the stick at (300, 100). Half of
        // the size below gives the 50-pixel radius that the expected deflections are based on.
        rect.m_anchoredPosition = {100, 0};
        rect.m_sizeDelta = {100, 100};
        object.AddComponent<engine::Image>();
        stick = &object.AddComponent<FixedJoystick>();
        // It shares the stick's object, so it sees the pointer presses sent there, whether they
        // come from a finger or from the fire button.
        counter = &object.AddComponent<PressCounter>();
        auto& handle = world.CreateObject("handle", &object);
        // The knob is a child of the base, so its anchored position is its offset from the base's
        // centre.
        stick->m_handle = &handle.AddComponent<engine::RectTransform>();
        game.Frames(1);
    }

    // The finger id is fixed, so Began, Moved and Ended form one gesture. The frame afterwards
    // lets callers read the result at once.
    void Touch(Vec2 at, engine::InputEvent::Phase phase) {
        game.Input().Touch(1, at, phase);
        game.Frames(1);
    }

    testing_support::PresentationGame game{{400, 200, false, {}}};
    FixedJoystick* stick = nullptr;
    PressCounter* counter = nullptr;
};

TEST_F(Joystick, DraggingReadsTheKnobsOffsetClampedToTheBase) {
    Touch({300, 100}, engine::InputEvent::Phase::Began);
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(counter->downs, 1) << "a finger presses the object's other handlers too";
    // 25 pixels right of the centre over a radius of 50 gives 0.5.
    Touch({325, 100}, engine::InputEvent::Phase::Moved);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    // 100 pixels below the centre would be -2 without the clamp.
    Touch({300, 0}, engine::InputEvent::Phase::Moved);
    EXPECT_FLOAT_EQ(stick->Vertical(), -1.0f) << "beyond the rim: clamped to the unit circle";
    game.Frames(1);
    EXPECT_FLOAT_EQ(stick->m_handle->m_anchoredPosition.y, -50.0f) << "the knob sits on the rim";
    // The finger lifts at y 0, below the base, which ends at y 50. The release still reaches the
    // stick and the counter, because the press began on them.
    Touch({300, 0}, engine::InputEvent::Phase::Ended);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(counter->ups, 1);
}

TEST_F(Joystick, DeadZoneAndSnapping) {
    struct Case {
        const char* name;
        Vec2 offset; // pixels from the centre, 50 is the rim
        float deadZone;
        bool snapX, snapY;
        Vec2 expected;
    };
    // Offsets are divided by the radius of 50. (5, 5) has a length of about 0.14, under the dead
    // zone of 0.2, and reads 0; (20, 0) reads 0.4 and is not rescaled from the zone's edge. (40,
    // 5) is (0.8, 0.1) and snaps to (1, 0). With both axes snapped a diagonal gives (1, 1), which
    // is longer than the unit circle allows otherwise.
    const Case cases[] = {
        {"inside the dead zone", {5, 5}, 0.2f, false, false, {0, 0}},
        {"past it, unchanged", {20, 0}, 0.2f, false, false, {0.4f, 0}},
        {"snapped right", {40, 5}, 0.0f, true, true, {1, 0}},
        {"snapped diagonal", {30, 30}, 0.0f, true, true, {1, 1}},
        {"only x snapped", {30, 30}, 0.0f, true, false, {1, 0.6f}},
        {"snapped up", {-5, 40}, 0.0f, true, true, {0, 1}},
    };
    for (const Case& c : cases) {
        stick->m_deadZone = c.deadZone;
        stick->m_snapX = c.snapX;
        stick->m_snapY = c.snapY;
        // Each case starts and ends its own touch, so no deflection carries over and the settings
        // change while nobody holds the stick.
        Touch(Vec2{300, 100} + c.offset, engine::InputEvent::Phase::Began);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f) << c.name;
        Touch(Vec2{300, 100} + c.offset, engine::InputEvent::Phase::Ended);
    }
}

TEST_F(Joystick, DesktopAxesDeflectItWhileNobodyHoldsIt) {
    stick->m_horizontalAxis = "Horizontal";
    stick->m_verticalAxis = "Vertical";
    // D and W together would be (1, 1) with a length of 1.41; brought back to length 1, each axis
    // reads 0.7071.
    game.Input().KeyDown(SDL_SCANCODE_D);
    game.Input().KeyDown(SDL_SCANCODE_W);
    game.Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f) << "keys give a full deflection, not more";
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    // The keys are still down. The finger is 25 pixels below the centre, so -25 / 50 replaces
    // their upward deflection.
    Touch({300, 75}, engine::InputEvent::Phase::Began);
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f) << "a finger on the stick wins";
}

TEST_F(Joystick, MouseAimsFromTheOriginAndTheFireButtonPresses) {
    stick->m_aimAtPointer = true;
    stick->m_fireButton = "Fire";
    auto& camera = game.World().CreateObject("camera").AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition(engine::Vec3{0, 0, -10});
    camera.m_orthographicSize = 5.0f; // 20 pixels a unit, the origin at (200, 100)
    auto& player = game.World().CreateObject("player");
    player.GetTransform().SetPosition(engine::Vec3{-5, 0, 0}); // at (100, 100)
    stick->m_aimOrigin = &player;
    // The pointer shares the player's x of 100 and is 80 pixels higher, so the aim has no sideways
    // part.
    game.Input().MouseMove({100, 180});
    game.Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f) << "straight up from the player";

    // At (100, 180) the pointer is off the stick's picture, which covers x 250 to 350 and y 50 to
    // 150. The press can therefore only come through the fire button.
    game.Input().MouseButton(0, true);
    game.Frames(1);
    EXPECT_EQ(counter->downs, 1);
    game.Frames(3);
    EXPECT_EQ(counter->downs, 1) << "held: one press";
    game.Input().MouseButton(0, false);
    game.Frames(1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_FALSE(stick->IsHeld()) << "the fire button never drags the knob";

    // Here one mouse press could arrive twice, through the UI's pointer and through the fire
    // button. A count of 2 instead of 3 shows that just one of them acts.
    game.Input().MouseMove({300, 100}); // over the stick's own picture: the click is the UI's
    game.Input().MouseButton(0, true);
    game.Frames(1);
    EXPECT_EQ(counter->downs, 2) << "pressed once, by the UI's pointer";
    EXPECT_TRUE(stick->IsHeld());
}

// Each device is pressed three times: while the time scale is 0, in the first frame after it is
// restored, and once more after that. Only the last press may count.
TEST_F(Joystick, TheFireButtonPressesNothingWhileTimeStandsStill) {
    stick->m_fireButton = "Fire";
    constexpr int64_t kPad = 3;
    game.Input().GamepadAdded(kPad);
    game.Input().MouseMove({50, 50}); // away from the stick's picture
    struct Device {
        const char* name;
        std::function<void(bool)> press;
    };
    // The trigger is an axis, so pressing it means moving it to 1; the shoulder and the mouse are
    // plain buttons.
    const Device devices[] = {
        {"pad trigger",
         [&](bool down) {
             game.Input().GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 1.0f : 0.0f);
         }},
        {"pad shoulder",
         [&](bool down) { game.Input().GamepadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, down); }},
        {"mouse", [&](bool down) { game.Input().MouseButton(0, down); }},
    };
    for (const Device& device : devices) {
        // The counter keeps growing from device to device, so each one is compared with its own
        // starting count.
        const int downs = counter->downs;
        game.World().GetTime().SetTimeScale(0.0f);
        device.press(true);
        game.Frames(3);
        EXPECT_EQ(counter->downs, downs) << device.name;
        // Letting go before time restarts makes the next press a new one, not the tail of a held
        // button.
        device.press(false);
        game.Frames(1);
        game.World().GetTime().SetTimeScale(1.0f);
        device.press(true);
        game.Frames(1);
        EXPECT_EQ(counter->downs, downs) << device.name << " in the frame time starts again";
        device.press(false);
        game.Frames(1);
        device.press(true);
        game.Frames(1);
        EXPECT_EQ(counter->downs, downs + 1) << device.name << " presses once time runs";
        device.press(false);
        game.Frames(1);
    }
}

TEST_F(Joystick, TheMouseKeepsTheAimUntilTheSticksAxesOrAFingerTakeIt) {
    stick->m_aimAtPointer = true;
    stick->m_horizontalAxis = "Mouse X";
    stick->m_verticalAxis = "Mouse Y";
    game.Input().GamepadAdded(3);
    // From the centre at (200, 100) the pointer is straight to the left, so the aim is (-1, 0).
    game.Input().MouseMove({0, 100}); // left of the screen's centre, the origin without an object
    game.Frames(1);
    EXPECT_TRUE(stick->AimsAtPointer());
    // Both the press and the release are checked, because either one could be mistaken for input
    // that takes the aim from the mouse.
    for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_Q}) {
        game.Input().KeyDown(key);
        game.Frames(1);
        EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f) << "a key does not take the aim: " << key;
        game.Input().KeyUp(key);
        game.Frames(1);
        EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-4f) << "nor its release: " << key;
    }
    game.Input().GamepadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    game.Frames(1);
    EXPECT_FALSE(stick->AimsAtPointer());
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f) << "the pad's stick took over";
    // The mouse still rests on the left. If a centred axis gave the aim back, the stick would jump
    // to -1 instead of reading 0.
    game.Input().GamepadAxis(3, SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    game.Frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.0f) << "and keeps it while centred";
    game.Input().MouseMove({0, 110});
    game.Frames(1);
    EXPECT_TRUE(stick->AimsAtPointer()) << "until the mouse moves again";
    Touch({300, 125}, engine::InputEvent::Phase::Began);
    EXPECT_FALSE(stick->AimsAtPointer());
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f) << "a finger on the stick wins";
}

TEST_F(Joystick, TouchOnlyStickIsInvisibleUntilTouchedAndTheFirstTouchWorksIt) {
    stick->m_showOnTouchOnly = true;
    // The flag shows in the picture's alpha once a frame has run.
    game.Frames(1);
    auto* picture = stick->GetComponent<engine::Image>();
    EXPECT_EQ(picture->DrawColor().a, 0.0f);
    game.Input().Click({300, 100});
    game.Frames(1);
    EXPECT_FALSE(stick->IsHeld()) << "the mouse cannot grab a stick nobody sees";
    // The same touch reveals the stick and deflects it, 25 of 50 pixels to the right; the player
    // does not have to touch twice.
    Touch({325, 100}, engine::InputEvent::Phase::Began);
    EXPECT_TRUE(stick->IsHeld()) << "the first touch already works the stick";
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_EQ(picture->DrawColor().a, 1.0f);
}

} // namespace
