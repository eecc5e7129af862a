/*
 * Feeds simulated keys, mouse input and touches to the UI and checks which control ends up
 * selected, clicked, dragged or tinted. The fixture loads the panel below as a template,
 * instantiates it and runs one frame before a test body starts. From then on a test queues input
 * on the game, advances it by frames and then reads the controls' state. Clicks travel from the
 * pointer through a button's m_onClick to an action that counts them per object name. The
 * parameterised suite at the end works without the panel: it loads malformed event calls and
 * checks where and how the loader reports them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/data/DataError.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

using engine::Vec2;

// A 640 x 360 screen (canvas units are pixels) with a column of three buttons in the middle, a toggle
// whose changes switch "Flag" on and off, a slider, and a blocker that is off.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "children": [
    {"name": "Events", "components": [{"type": "EventSystem"}, {"type": "StandaloneInputModule"}]},
    {"name": "Flag"},
    {"name": "Canvas",
     "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "A", "components": [{"type": "RectTransform", "m_anchoredPosition": [0, 40], "m_sizeDelta": [100, 20]},
                                    {"type": "Image"}, {"type": "Button", "m_targetGraphic": "Canvas/A"}]},
       {"name": "B", "components": [{"type": "RectTransform", "m_sizeDelta": [100, 20]},
                                    {"type": "Image"}, {"type": "Button"}]},
       {"name": "C", "components": [{"type": "RectTransform", "m_anchoredPosition": [0, -40], "m_sizeDelta": [100, 20]},
                                    {"type": "Image"}, {"type": "Button", "m_interactable": false}]},
       {"name": "Toggle",
        "components": [{"type": "RectTransform", "m_anchoredPosition": [200, 0], "m_sizeDelta": [20, 20]},
                       {"type": "Image"},
                       {"type": "Toggle", "m_isOn": true, "m_graphic": "Canvas/Toggle/Check",
                        "m_onValueChanged": [{"target": "Flag", "call": "GameObject.SetActive"}]}],
        "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
       {"name": "Slider",
        "components": [{"type": "RectTransform", "m_anchoredPosition": [-200, 0], "m_sizeDelta": [100, 10]},
                       {"type": "Image"},
                       {"type": "Slider", "m_minValue": 0, "m_maxValue": 10, "m_value": 5,
                        "m_fillRect": "Canvas/Slider/Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
       {"name": "Blocker", "active": false,
        "components": [{"type": "RectTransform", "m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
                       {"type": "Image", "m_color": "#00000000"}]}
     ]}
  ]
})";

// Screen positions follow from the panel: the canvas centre is (320, 180), which puts A at (320,
// 220), B at (320, 180), C at (320, 140), the toggle at (520, 180) and the slider at (120, 180).
// The navigation tests rely on these relations, so moving an element in kPanel can change which
// control an arrow key reaches.
class EventSystemTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so game, clicks and countClick are ready
    // here although they are declared further down.
    EventSystemTest() {
        const auto& panel = game.Game().Assets().AddTemplate("Panel", engine::ParseJson(kPanel, "Panel"));
        root = &game.World().Instantiate(panel);
        events = root->FindChild("Events")->GetComponent<engine::EventSystem>();
        for (const char* name : {"A", "B"}) {
            // One action serves both buttons, because it counts under the name of the object it is
            // called with.
            engine::SceneObject& button = Find(name);
            button.GetComponent<engine::Button>()->m_onClick.AddCall(button, countClick);
        }
        // Pointer tests aim at the centre of an element, which has to come from a finished layout.
        game.Frames(1); // laid out
    }

    // The name is a path below Canvas, so "Toggle/Check" reaches a grandchild. The path must exist
    // in kPanel, because the result is dereferenced straight away.
    engine::SceneObject& Find(const std::string& name) { return *root->FindChild("Canvas/" + name); }
    engine::SceneObject* Selected() { return events->CurrentSelectedGameObject(); }
    // The map adds a missing name with 0, so a button nobody clicked reads as 0.
    int Clicks(const char* name) { return clicks[name]; }
    // A key pressed for one frame.
    void Press(SDL_Scancode key) {
        game.Input().KeyDown(key);
        game.Frames(1);
        // The release gets a frame of its own. Without it, a second Press of the same key could
        // pass for a key that is still held.
        game.Input().KeyUp(key);
        game.Frames(1);
    }
    void ClickAt(Vec2 position) {
        game.Input().Click(position);
        game.Frames(1);
    }

    testing_support::PresentationGame game{{640, 360, false, {}}};
    engine::SceneObject* root = nullptr;
    engine::EventSystem* events = nullptr;
    std::map<std::string, int> clicks;
    // The callback captures this and writes to clicks, so it may run only while the fixture is
    // alive.
    engine::ActionDecl countClick{
        "Count", {}, [this](engine::SceneObject& object, const engine::ActionArguments&) {
            ++clicks[object.Name()];
            return true;
        }};
};

TEST_F(EventSystemTest, ArrowsMoveTheSelectionToTheNearestControlInThatDirection) {
    events->SetSelectedGameObject(&Find("A"));
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Selected(), &Find("B"));
    Press(SDL_SCANCODE_S); // WASD navigate too
    EXPECT_EQ(Selected(), &Find("B")) << "C below is not interactable, so nothing is";
    // From B at x 320 the toggle at x 520 is the control to the right; the slider at x 120 lies
    // the other way.
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Selected(), &Find("Toggle"));
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Selected(), &Find("Toggle")) << "nothing further right";
    // The toggle is at y 180 and A at y 220, so A counts as "up" even though it is 200 pixels to
    // the left.
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(Selected(), &Find("A")) << "the only control higher up, however far to the side";
}

// Frames are a sixtieth of a second, so 30 of them make the half second. The first step comes in
// frame 1, the second by frame 32 and the third after frame 36 but by frame 39, which fits a
// repeat every 6 frames.
TEST_F(EventSystemTest, HeldDirectionRepeatsAfterADelay) {
    events->SetSelectedGameObject(&Find("Slider"));
    game.Input().KeyDown(SDL_SCANCODE_RIGHT);
    game.Frames(1);
    // The range is 0 to 10, so a step of a tenth is 1 and the starting value of 5 becomes 6.
    auto* slider = Find("Slider").GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 6.0f) << "one step of a tenth at once";
    game.Frames(29);
    EXPECT_FLOAT_EQ(slider->Value(), 6.0f) << "held for half a second: still waiting";
    game.Frames(2);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    game.Frames(4);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
    game.Frames(3);
    EXPECT_FLOAT_EQ(slider->Value(), 8.0f) << "then ten steps a second";
    // Letting go for a frame ends the repeat, so the left press below takes exactly one step, from
    // 8 back to 7.
    game.Input().KeyUp(SDL_SCANCODE_RIGHT);
    game.Frames(1);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_FLOAT_EQ(slider->Value(), 7.0f);
}

TEST_F(EventSystemTest, SubmitAndClicksPressButtonsAndAClickOnNothingDeselects) {
    events->SetSelectedGameObject(&Find("B"));
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Clicks("B"), 1);
    ClickAt(testing_support::PresentationGame::CenterOf(Find("A")));
    EXPECT_EQ(Clicks("A"), 1);
    EXPECT_EQ(Selected(), &Find("A")) << "a press selects";
    ClickAt(testing_support::PresentationGame::CenterOf(Find("C")));
    EXPECT_EQ(Clicks("C"), 0) << "C is not interactable";
    // This point is outside the visible graphics: the nearest, the slider, spans x 70 to 170 and y
    // 175 to 185. The blocker would cover it, but it is inactive here.
    ClickAt({20.0f, 20.0f});
    EXPECT_EQ(Selected(), nullptr) << "a click on empty space clears the selection";
    // The expected total of 2 is the earlier submit on B plus the click on A; a submit without a
    // selection must not add to it.
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Clicks("A") + Clicks("B"), 2) << "nothing selected, nothing submitted";
}

TEST_F(EventSystemTest, PressAndReleaseOverDifferentObjectsIsNoClick) {
    game.Input().MouseMove(testing_support::PresentationGame::CenterOf(Find("A")));
    game.Input().MouseButton(0, true);
    game.Frames(1);
    // The move and the release are queued together, so the pointer is already over B when the
    // button goes up. Neither button may count this: a click needs its press and release on the
    // same object.
    game.Input().MouseMove(testing_support::PresentationGame::CenterOf(Find("B")));
    game.Input().MouseButton(0, false);
    game.Frames(1);
    EXPECT_EQ(Clicks("A") + Clicks("B"), 0);
}

TEST_F(EventSystemTest, TouchesClickLikeTheMouse) {
    const Vec2 at = testing_support::PresentationGame::CenterOf(Find("B"));
    game.Input().Touch(7, at, engine::InputEvent::Phase::Began);
    game.Frames(1);
    game.Input().Touch(7, at, engine::InputEvent::Phase::Ended);
    game.Frames(1);
    EXPECT_EQ(Clicks("B"), 1);
    // Finger 8 goes down and up before a frame runs, whereas finger 7 was down across a frame
    // boundary. A tap that starts and ends between two frames must not get lost.
    game.Input().Touch(8, testing_support::PresentationGame::CenterOf(Find("A")),
                       engine::InputEvent::Phase::Began);
    game.Input().Touch(8, testing_support::PresentationGame::CenterOf(Find("A")),
                       engine::InputEvent::Phase::Ended);
    game.Frames(1);
    EXPECT_EQ(Clicks("A"), 1) << "a tap within one frame";
}

TEST_F(EventSystemTest, WithNavigationEventsOffOnlyPointersAct) {
    // Starting on A makes both ignored keys visible: Down would have selected B, and Return would
    // have counted a click on A.
    events->SetSelectedGameObject(&Find("A"));
    events->m_sendNavigationEvents = false;
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Selected(), &Find("A"));
    EXPECT_EQ(Clicks("A"), 0);
    ClickAt(testing_support::PresentationGame::CenterOf(Find("B")));
    EXPECT_EQ(Clicks("B"), 1);
}

TEST_F(EventSystemTest, BlockerTakesThePointerFromWhatIsBelow) {
    // The blocker's anchors stretch it over the whole canvas, and as the last child it lies on
    // top. Its colour has zero alpha, yet it still takes the pointer.
    Find("Blocker").SetActive(true);
    // It was inactive during the fixture's first frame, so it needs this one to be laid out before
    // the click.
    game.Frames(1);
    ClickAt(testing_support::PresentationGame::CenterOf(Find("A")));
    EXPECT_EQ(Clicks("A"), 0);
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

// The toggle starts on. Its SetActive call has no argument in kPanel, so Flag can only follow the
// value that the toggle passes along.
TEST_F(EventSystemTest, ToggleFlipsAndPassesItsValue) {
    auto* toggle = Find("Toggle").GetComponent<engine::Toggle>();
    engine::SceneObject& flag = *root->FindChild("Flag");
    ClickAt(testing_support::PresentationGame::CenterOf(Find("Toggle")));
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(flag.IsActiveSelf()) << "the new value went to the call";
    EXPECT_FALSE(Find("Toggle/Check").GetComponent<engine::Image>()->IsEnabled());
    Press(SDL_SCANCODE_SPACE); // the toggle is selected after the click
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(flag.IsActiveSelf());
    // The toggle is now off while Flag stays active, which shows that this setter skips
    // m_onValueChanged.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(flag.IsActiveSelf());
}

TEST_F(EventSystemTest, SliderFollowsThePointerAndFillsToItsValue) {
    auto* slider = Find("Slider").GetComponent<engine::Slider>();
    const Vec2 center = testing_support::PresentationGame::CenterOf(Find("Slider"));
    // The slider is 100 pixels wide, so 25 pixels left of its centre is a quarter of the way
    // along: 0.25 of 10 is 2.5.
    game.Input().MouseMove(center + Vec2{-25.0f, 0.0f});
    game.Input().MouseButton(0, true);
    game.Frames(1);
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    // The button is still down, so this move is a drag. The pointer goes to x 320, far past the
    // slider's right end at x 170.
    game.Input().MouseMove(center + Vec2{200.0f, 0.0f});
    game.Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f) << "dragged beyond the end: clamped";
    game.Input().MouseButton(0, false);
    game.Frames(1);
    // The fill shows the value through its right anchor: 10 of 10 puts it at 1, the full width.
    EXPECT_EQ(slider->m_fillRect->m_anchorMax.x, 1.0f);
    slider->m_wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
}

TEST_F(EventSystemTest, ColourTintFollowsTheState) {
    auto* image = Find("A").GetComponent<engine::Image>();
    auto* button = Find("A").GetComponent<engine::Button>();
    // Without a fade the tint reaches its target at once, so exact colours can be compared after a
    // single frame.
    button->m_fadeDuration = 0.0f;
    button->m_selectedColor = {1, 0, 0, 1};
    button->m_disabledColor = {0, 0, 1, 1};
    events->SetSelectedGameObject(&Find("A"));
    game.Frames(1);
    EXPECT_EQ(image->TransitionColor(), (engine::Color{1, 0, 0, 1}));
    // The test leaves A selected, so the blue expected below shows that the disabled colour wins
    // over the selected one.
    button->m_interactable = false;
    game.Frames(1);
    EXPECT_EQ(image->TransitionColor(), (engine::Color{0, 0, 1, 1}));
}

// One malformed m_onClick entry. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores; message is a fragment that the error text has to
// contain.
struct BadCall {
    const char* name;
    const char* call;
    const char* message;
};

class UiEventLoad : public ::testing::TestWithParam<BadCall> {};

TEST_P(UiEventLoad, BadCallIsALoadErrorAtItsPlace) {
    testing_support::PresentationGame game;
    // The case's call becomes the single entry of m_onClick on the second component, hence the
    // expected path: component 1, call 0.
    const std::string json =
        std::string(
            R"({"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button", "m_onClick": [)") +
        GetParam().call + "]}]}";
    try {
        game.Game().Assets().AddTemplate("Bad", engine::ParseJson(json, "Bad"));
        // FAIL returns from the test body, so a load that wrongly succeeds never reaches the
        // checks in the handler.
        FAIL() << "loaded";
    } catch (const engine::DataError& error) {
        EXPECT_NE(error.Path().find("/components/1/m_onClick/0"), std::string::npos) << error.Path();
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The target "." is the button's own object, which has no Slider. MissingArgument uses the same
// call as the toggle in kPanel: a toggle supplies its own true or false, but a button click has no
// value to pass, so "arg" is required here.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiEventLoad,
    ::testing::Values(
        BadCall{"UnknownType", R"({"target": ".", "call": "Spaceship.Fly"})", "unknown component type"},
        BadCall{"UnknownAction", R"({"target": ".", "call": "Button.Fly"})", "no action \"Fly\""},
        BadCall{"NotTypeDotAction", R"({"target": ".", "call": "Fly"})", "\"Type.Action\""},
        BadCall{"MissingArgument", R"({"target": ".", "call": "GameObject.SetActive"})", "needs an \"arg\""},
        BadCall{"WrongArgument", R"({"target": ".", "call": "GameObject.SetActive", "arg": 3})",
                "true or false"},
        BadCall{"TargetLacksType", R"({"target": ".", "call": "Slider.SetValue", "arg": 1})", "no Slider"},
        BadCall{"NoSuchTarget", R"({"target": "Nope", "call": "GameObject.SetActive", "arg": true})",
                "no object"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
