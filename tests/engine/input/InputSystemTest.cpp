/*
 * Feeds made-up device events to an input system and checks what the game can then read: named
 * buttons and axes, raw keys, mouse, pad, touches and typed text. Events queue up in the injected
 * source until Frame() takes them in, so whatever is queued between two frames counts as one
 * frame's input, and a check made before Frame() would still see the old state. Other tests look
 * at what an event tap receives, at held state passed on to a second system, and at cursor
 * settings going the opposite way, to the source. The input map's decoder is tested apart from
 * these, with broken JSON.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputMap.h"
#include "tests/support/TestGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::InputSystem;

// The game's own input map, with an input system fed by injected events.
class Input : public ::testing::Test {
protected:
    // The pad is added in a frame of its own, so a test starts with a connected pad and with that
    // event already taken in.
    Input() {
        input.AddSource(injected);
        injected.GamepadAdded(kPad);
        Frame();
    }
    void Frame() { input.BeginFrame(world); }

    static constexpr int64_t kPad = 42;
    // The game comes first because the world and the input map below are both taken from it, and
    // members are built in the order they are declared.
    testing_support::TestGame game;
    engine::World& world = game.World();
    InputSystem input{game.Assets().Find<engine::InputMap>(engine::InputMap::kAssetName)};
    engine::InjectedInput injected;
};

TEST_F(Input, AxesTakeTheLargestOfKeysStickAndPad) {
    injected.KeyDown(SDL_SCANCODE_A);
    // Nothing queued is visible before this call; the same holds for the Frame() calls that
    // follow.
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    injected.KeyDown(SDL_SCANCODE_RIGHT);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "both ways at once cancel";
    injected.KeyUp(SDL_SCANCODE_A);
    injected.KeyUp(SDL_SCANCODE_RIGHT);
    // The keys are released first, because a held key would hide what the stick alone gives.
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 0.2f);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f) << "inside the dead zone";
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    // The expected 0.5 fits a dead zone of 0.25: the value is flipped to 0.625, then (0.625 -
    // 0.25) / (1 - 0.25) = 0.5. The 0.2 tried above lies inside such a zone.
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, -0.625f); // pushed up: SDL counts up as negative
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.5f) << "inverted, and rescaled past the dead zone";
    // The stick goes back to rest, so the -1 below can only come from the d-pad.
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
    // An axis name the map does not have reads as zero and is not an error.
    EXPECT_EQ(input.GetAxisRaw("No such axis"), 0.0f);
}

TEST_F(Input, ButtonsGoDownAndUpOnceAndTriggersCountPastHalfway) {
    injected.KeyDown(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Submit"));
    EXPECT_TRUE(input.GetButton("Submit"));
    // A frame without new events clears the press edge but keeps the key held, as no release has
    // come in.
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Submit"));
    EXPECT_TRUE(input.GetButton("Submit"));
    injected.KeyUp(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Submit"));

    // Both edges arrive together, so the button counts as pressed this frame although it is no
    // longer held when the frame's events have been applied.
    injected.Tap(SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Cancel")) << "a press and release within one frame still counts";
    EXPECT_FALSE(input.GetButton("Cancel"));

    // A trigger reports a number, not a press, so the button has to be derived from it: 0.4 stays
    // up and 0.9 is down.
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    Frame();
    EXPECT_FALSE(input.GetButton("Fire"));
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Fire"));
    // Pad axes keep their last value between events, so the trigger is still held here, but its
    // press edge has passed.
    Frame();
    EXPECT_TRUE(input.GetButton("Fire"));
    EXPECT_FALSE(input.GetButtonDown("Fire"));
}

// State and edges are kept apart: a press and a release in the same frame leave nothing held, yet
// both must still be reported, or quick taps would be lost at low frame rates.
TEST_F(Input, ATapWithinOneFrameKeepsBothEdgesForKeysMouseAndPad) {
    injected.Tap(SDL_SCANCODE_DOWN);
    injected.MouseButton(0, true);
    injected.MouseButton(0, false);
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(SDL_SCANCODE_DOWN));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_DOWN));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetButtonDown("Fire"));
    EXPECT_FALSE(input.GetButton("Fire"));
    // The raw axis reads what is held at the end of the frame, while the pressed axis reads the
    // frame's press edges. Code that moves one step for each press needs the second.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f) << "already released";
    EXPECT_EQ(input.GetAxisPressed("Vertical"), -1.0f) << "but pressed this frame";
    EXPECT_EQ(input.GetAxisPressed("Horizontal"), -1.0f) << "the pad's button too";
    Frame();
    EXPECT_EQ(input.GetAxisPressed("Vertical"), 0.0f);
    EXPECT_FALSE(input.GetKeyUp(SDL_SCANCODE_DOWN));

    // The opposite order: the key is held from an earlier frame, then goes up and down again. Both
    // edges show and the key ends up held, which comparing only the states at the ends of the two
    // frames would miss.
    injected.KeyDown(SDL_SCANCODE_RETURN);
    Frame();
    injected.KeyUp(SDL_SCANCODE_RETURN);
    injected.KeyDown(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Submit")) << "released and pressed again within one frame";
    EXPECT_TRUE(input.GetButtonDown("Submit"));
    EXPECT_TRUE(input.GetButton("Submit"));
}

TEST_F(Input, UnpluggedPadReleasesWhatItHeldAndAnotherCanComeIn) {
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_A, true);
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    Frame();
    EXPECT_TRUE(input.GetButton("Submit"));
    // No release events are sent for the button and the stick; removing the pad must itself clear
    // them, or they would stay held for good.
    injected.GamepadRemoved(kPad);
    Frame();
    EXPECT_TRUE(input.GamepadRemovedThisFrame());
    EXPECT_FALSE(input.GetButton("Submit"));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(input.GamepadCount(), 0u);
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_A, true); // a late event of the gone pad
    Frame();
    EXPECT_FALSE(input.GetButton("Submit"));
    // A pad with another id takes over, and its button counts in the very frame it was added.
    injected.GamepadAdded(7);
    injected.GamepadButton(7, SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Cancel"));
}

TEST_F(Input, LosingFocusReleasesEverything) {
    injected.KeyDown(SDL_SCANCODE_W);
    injected.MouseButton(0, true);
    Frame();
    // The key and the mouse button get no release events of their own. Losing focus ends them, and
    // the key's end shows as a normal release edge.
    injected.FocusLost();
    Frame();
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_W));
    EXPECT_TRUE(input.GetKeyUp(SDL_SCANCODE_W));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(Input, TouchesBeginMoveAndEnd) {
    injected.Touch(3, {10, 10}, engine::InputEvent::Phase::Began);
    Frame();
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, engine::InputEvent::Phase::Began);
    EXPECT_EQ(input.LastDevice(), InputSystem::Device::Touch);
    injected.Touch(3, {15, 12}, engine::InputEvent::Phase::Moved);
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, engine::InputEvent::Phase::Moved);
    // The delta is the new position less the one before: (15 - 10, 12 - 10) = (5, 2).
    EXPECT_EQ(input.Touches()[0].delta, (engine::Vec2{5, 2}));
    injected.Touch(3, {15, 12}, engine::InputEvent::Phase::Ended);
    Frame();
    EXPECT_EQ(input.Touches()[0].phase, engine::InputEvent::Phase::Ended);
    // An ended touch is listed for one frame so that readers can see it end, and is gone in the
    // next. That a touch was seen at some time is remembered.
    Frame();
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_TRUE(input.TouchSeen());
}

// What the system takes in is what a recording sees (its event tap) and what components read.
class InputTakenIn : public Input {
protected:
    InputTakenIn() {
        // The events are copied because a span does not own them. Assigning replaces the earlier
        // batch, so the tests look at the latest one only.
        input.AddEventTap([this](std::span<const engine::InputEvent> events) {
            tapped.assign(events.begin(), events.end());
        });
    }
    size_t TappedTouches() const {
        return static_cast<size_t>(
            std::count_if(tapped.begin(), tapped.end(), [](const engine::InputEvent& e) {
                return e.kind == engine::InputEvent::Kind::Touch;
            }));
    }
    std::vector<engine::InputEvent> tapped;
};

TEST_F(InputTakenIn, TextKeepsOnlyItsValidUtf8) {
    engine::LogCapture log;
    // The byte 0xff can never occur in UTF-8, so it alone is cut out; the two bytes c3 a9 form one
    // valid character and stay.
    injected.Text("o\xffk\xc3\xa9");
    injected.Text("\xed\xa0\x80"); // a surrogate: nothing valid is left of it
    Frame();
    EXPECT_EQ(input.TextTyped(), "ok\xc3\xa9");
    // The second text had nothing left after cleaning, so it is not passed on even as an empty
    // event. The tap gets the cleaned text, the same as the game reads.
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0].text, "ok\xc3\xa9");
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(InputTakenIn, NumbersThatAreNotFiniteAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    injected.MouseMove({5, 5});
    injected.MouseMove({nan, 1});
    // One bad coordinate is enough to drop the whole event, so this touch never begins.
    injected.Touch(1, {1, -inf}, engine::InputEvent::Phase::Began);
    injected.MouseWheel(inf);
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_LEFTX, nan);
    Frame();
    // Of the five events queued only the first mouse move is left, and the values read below are
    // untouched by the rest.
    EXPECT_EQ(tapped.size(), 1u);
    EXPECT_EQ(input.MousePosition(), (engine::Vec2{5, 5}));
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_EQ(input.MouseWheel(), 0.0f);
    EXPECT_EQ(input.GamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), 0.0f);
}

TEST_F(InputTakenIn, ATouchBeyondTheBoundIsIgnoredUntilAnotherHasEnded) {
    constexpr int64_t kMax = engine::OpenTouches::kMaxTouches;
    // The loop runs up to and including kMax, which is one finger more than fits; the last one,
    // with id kMax, is turned away.
    for (int64_t finger = 0; finger <= kMax; ++finger) {
        injected.Touch(finger, {1, 1}, engine::InputEvent::Phase::Began);
    }
    Frame();
    EXPECT_EQ(input.Touches().size(), static_cast<size_t>(kMax));
    EXPECT_EQ(TappedTouches(), static_cast<size_t>(kMax));
    // An ended touch holds its place through the frame it ended in.
    injected.Touch(0, {1, 1}, engine::InputEvent::Phase::Ended);
    // Finger 0 ends in this same frame and still holds its place, so the move of the extra finger
    // is dropped and the tap sees only the end.
    injected.Touch(kMax, {2, 2}, engine::InputEvent::Phase::Moved);
    Frame();
    EXPECT_EQ(TappedTouches(), 1u);
    // Now a place is free. The finger was never let in before, so its first accepted event is
    // reported as Began although it was sent as Moved.
    injected.Touch(kMax, {3, 3}, engine::InputEvent::Phase::Moved);
    Frame();
    ASSERT_EQ(input.Touches().size(), static_cast<size_t>(kMax));
    EXPECT_EQ(input.Touches().back().id, kMax);
    EXPECT_EQ(input.Touches().back().phase, engine::InputEvent::Phase::Began);
}

TEST_F(InputTakenIn, AFrameTakesTheFirstEventsUpToTheBound) {
    engine::LogCapture log;
    injected.KeyDown(SDL_SCANCODE_A);
    // Counting from 1 leaves room for the key above: one key and kMaxEventsPerFrame - 1 wheel
    // events fill the frame exactly, and the B key is the first event too many.
    for (size_t i = 1; i < engine::kMaxEventsPerFrame; ++i) {
        injected.MouseWheel(1.0f);
    }
    injected.KeyDown(SDL_SCANCODE_B);
    Frame();
    EXPECT_EQ(tapped.size(), engine::kMaxEventsPerFrame);
    EXPECT_TRUE(input.GetKey(SDL_SCANCODE_A));
    EXPECT_FALSE(input.GetKey(SDL_SCANCODE_B));
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(Input, CursorStateReachesTheSources) {
    // No frame is run before the checks: cursor settings go to the sources at once.
    input.SetCursorVisible(false);
    input.SetCursorLocked(true);
    EXPECT_FALSE(injected.cursorVisible);
    EXPECT_TRUE(injected.cursorLocked);
}

// One broken map and the error it must give.
struct BadMap {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* json;
    // The place of the error inside the document, as slash-separated field names.
    const char* path;
    // Only a part of the error text, so the rest of the wording may change.
    const char* message;
};

class InputMapLoad : public ::testing::TestWithParam<BadMap> {};

TEST_P(InputMapLoad, BadMapIsAnErrorAtItsPlace) {
    engine::DecodeContext context("input.json", nullptr);
    try {
        engine::InputMap::Decode(engine::ParseJson(GetParam().json, "input.json"), context);
        // FAIL() returns from the test instead of throwing, so the handler below does not see it.
        FAIL() << "decoded";
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.Path(), GetParam().path);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Each map has a single mistake. For a bad entry in a list the path names the list, not the entry:
// "/axes/H/positive".
INSTANTIATE_TEST_SUITE_P(
    Cases, InputMapLoad,
    ::testing::Values(BadMap{"UnknownKey", R"({"axes": {"H": {"positive": ["Hyperdrive"]}}})",
                             "/axes/H/positive", "unknown key \"Hyperdrive\""},
                      BadMap{"UnknownPadAxis", R"({"axes": {"H": {"gamepadAxis": "middlex"}}})",
                             "/axes/H/gamepadAxis", "unknown gamepad axis"},
                      BadMap{"BadDeadZone", R"({"axes": {"H": {"deadZone": 1.5}}})", "/axes/H/deadZone",
                             "below 1"},
                      BadMap{"UnknownMouseButton", R"({"buttons": {"Fire": {"mouse": ["fourth"]}}})",
                             "/buttons/Fire/mouse", "unknown mouse button"},
                      BadMap{"UnknownField", R"({"buttons": {"Fire": {"joystick": ["a"]}}})",
                             "/buttons/Fire/joystick", "unknown field"},
                      BadMap{"NotAnObject", R"({"buttons": []})", "/buttons", "expected an object"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace

namespace {

// What is held carries into another world's input system without counting as pressed there, and the
// next events go on from it (a replay of a stage starts this way).
TEST_F(Input, WhatIsHeldCarriesOverWithoutAPress) {
    injected.KeyDown(SDL_SCANCODE_W);
    injected.MouseMove({300.0f, 200.0f});
    injected.MouseButton(0, true);
    injected.GamepadAxis(kPad, SDL_CONTROLLER_AXIS_RIGHTX, 0.75f);
    injected.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frame();
    // The second frame, without events, lets the press edges pass, so the first system too has
    // only held input left.
    Frame();

    InputSystem other{input.Map()};
    // This source never announces the pad; the second system knows it only from the state handed
    // over.
    engine::InjectedInput later;
    other.AddSource(later);
    // Handed over before the first frame, so that frame already starts from the held state.
    other.Hold(input.HeldNow());
    other.BeginFrame(world);
    EXPECT_TRUE(other.GetKey(SDL_SCANCODE_W));
    EXPECT_FALSE(other.GetKeyDown(SDL_SCANCODE_W)) << "held since before, not pressed now";
    EXPECT_TRUE(other.GetMouseButton(0));
    EXPECT_FALSE(other.GetMouseButtonDown(0));
    EXPECT_EQ(other.MousePosition(), (engine::Vec2{300.0f, 200.0f}));
    EXPECT_EQ(other.GamepadAxis(SDL_CONTROLLER_AXIS_RIGHTX), 0.75f);
    EXPECT_TRUE(other.GamepadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_EQ(other.GetAxisRaw("Vertical"), input.GetAxisRaw("Vertical"));

    later.KeyUp(SDL_SCANCODE_W);
    // The release carries the same pad id as before, and it can only match because the id came
    // along with the held state.
    later.GamepadButton(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    other.BeginFrame(world);
    EXPECT_TRUE(other.GetKeyUp(SDL_SCANCODE_W));
    EXPECT_FALSE(other.GamepadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) << "the same pad goes on";
}

} // namespace
