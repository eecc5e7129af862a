/*
 * Tests the animator in two ways: by playing a small controller on an object that also has a
 * sprite renderer, and by loading broken controllers that must be refused. The playing tests share
 * a fixture that writes the controller into a temporary asset folder, loads it and activates the
 * object. They then set parameters, run frames and read back the state, sprite or colour. The
 * loading tests take their JSON from a table and compare the error's file, path and message with
 * the row.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

// The two speed limits leave a gap: Idle gives way to Run above 0.5 and Run goes back below 0.1,
// so a speed of 0.3 keeps Idle where it is. Fade can be entered from any state but needs both go
// and armed. It has colour keys instead of frames, does not loop, and switches off its own object
// at 1 s.
constexpr const char* kController = R"({
  "parameters": {"go": "trigger", "armed": "bool", "speed": "float"},
  "states": [
    {"name": "Idle", "frames": ["Solid", "SolidLeft"], "frameRate": 2},
    {"name": "Run", "frames": ["SolidLeft"]},
    {"name": "Fade", "loop": false, "colors": [[0, "#ffffffff"], [1, "#ffffff00"]],
     "events": [{"time": 1, "call": "GameObject.SetActive", "arg": false}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "greater": 0.5}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "speed", "less": 0.1}]},
    {"from": "Any", "to": "Fade", "conditions": [{"parameter": "go"}, {"parameter": "armed", "is": true}]}
  ]
})";

class AnimatorPlay : public ::testing::Test {
protected:
    // Static because it runs while the fixture's members are still being built. The files must be
    // on disk before the game is constructed, since that is when they are loaded.
    static testing_support::PresentationGame::Options Options(const testing_support::TempDir& folder) {
        testing_support::WriteSolidAtlas(folder.Path());
        folder.Write("animators/Test.json", kController);
        return {64, 64, false, {folder.Path()}};
    }

    // The object is created inactive so that the controller is in place before SetActive(true)
    // starts the animator. Activation alone enters Idle and sets the sprite; the first test reads
    // both before running a frame.
    AnimatorPlay() : game(Options(folder)) {
        auto& object = game.World().CreateObject("animated", nullptr, false);
        renderer = &object.AddComponent<engine::SpriteRenderer>();
        animator = &object.AddComponent<engine::Animator>();
        animator->m_controller = game.Game().Assets().Find<engine::AnimatorController>("Test");
        object.SetActive(true);
    }

    const engine::Sprite* SpriteNamed(const char* name) {
        return game.Game().Assets().Find<engine::Sprite>(name);
    }

    // Declared before game because members are built in this order and the game's options need the
    // folder's path. Destruction runs the other way, so the folder outlives the game.
    testing_support::TempDir folder;
    testing_support::PresentationGame game;
    engine::SpriteRenderer* renderer = nullptr;
    engine::Animator* animator = nullptr;
};

// The game runs 60 frames a second, so each sprite of this clip lasts 30 of them. After 31 the
// second sprite shows; after 61 the clip has passed its full second and is back at the first.
TEST_F(AnimatorPlay, ClipShowsItsFramesInTurnAndLoops) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(renderer->m_sprite, SpriteNamed("Solid"));
    game.Frames(31); // just past half a second at 2 frames per second
    EXPECT_EQ(renderer->m_sprite, SpriteNamed("SolidLeft"));
    game.Frames(30);
    EXPECT_EQ(renderer->m_sprite, SpriteNamed("Solid"));
}

// 0.3 is under the 0.5 limit and stays in Idle, 0.6 goes to Run, and 0.05 is under 0.1 and comes
// back. Conditions are checked as a frame runs, so one frame follows each new value.
TEST_F(AnimatorPlay, TransitionsFollowTheirConditions) {
    animator->SetFloat("speed", 0.3f);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetFloat("speed", 0.6f);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Run");
    animator->SetFloat("speed", 0.05f);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

// A trigger is not spent while another condition holds the transition back: go is set two frames
// before armed and still counts.
TEST_F(AnimatorPlay, TriggerWaitsForTheOtherConditionsAndIsUsedUp) {
    animator->SetTrigger("go");
    game.Frames(2);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "armed is still false";
    animator->SetBool("armed", true);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Fade");
    // armed is still true at this point, so a go that had outlived the first transition would lead
    // straight back to Fade in the next frame.
    animator->Play("Idle");
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the trigger was used by the first transition";
}

TEST_F(AnimatorPlay, ColourKeysAndEventsPlayOnTheirTimes) {
    animator->SetBool("armed", true);
    animator->SetTrigger("go");
    // This frame makes the transition into Fade. The next 30 bring the clip to about 0.5 s,
    // halfway from alpha 1 to alpha 0. One frame changes alpha by about 0.017, which the tolerance
    // of 0.02 covers. The last 31 carry it past 1 s, where the event fires.
    game.Frames(1);
    game.Frames(30);
    EXPECT_NEAR(renderer->m_color.a, 0.5f, 0.02f);
    EXPECT_TRUE(animator->GetObject().IsActiveSelf());
    game.Frames(31);
    EXPECT_FALSE(animator->GetObject().IsActiveSelf()) << "the event at 1 s deactivated the object";
}

// Switching the object off and on returns to Idle and sets speed back to 0. If 0.6 were kept, the
// next frame would go to Run again.
TEST_F(AnimatorPlay, ReactivationStartsOverButFirstSettingsCount) {
    animator->SetFloat("speed", 0.6f);
    game.Frames(1);
    animator->GetObject().SetActive(false);
    animator->GetObject().SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
}

// Three bad calls make two errors. The second use of jump is silent because that name was already
// reported, while speed exists but is of another kind and gets an error of its own.
TEST_F(AnimatorPlay, UnknownParameterIsReportedOnce) {
    engine::LogCapture log;
    animator->SetFloat("jump", 1.0f);
    animator->SetFloat("jump", 2.0f);
    animator->SetBool("speed", true); // a float, not a bool
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.ContainsError("\"jump\""));
}

// One row of the table. name ends up in the test's name, path is the place in the JSON where the
// error must point, and message is a piece of the error's text, so the wording around it may
// change.
struct BadController {
    const char* name;
    const char* json;
    const char* path;
    const char* message;
};

class AnimatorLoad : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorLoad, BadControllerIsALoadErrorAtItsPlace) {
    const BadController& c = GetParam();
    testing_support::TempDir folder;
    testing_support::WriteSolidAtlas(folder.Path());
    folder.Write("animators/Bad.json", c.json);
    try {
        // Constructing the game loads the folder, so the exception has to come from this line.
        // Reaching FAIL means that the broken controller was accepted.
        testing_support::PresentationGame game({64, 64, false, {folder.Path()}});
        FAIL() << "loaded";
    } catch (const engine::DataError& error) {
        EXPECT_NE(error.File().find("Bad.json"), std::string::npos);
        EXPECT_EQ(error.Path(), c.path);
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Each row expects the path of the offending value, such as /transitions/0/to for a target state
// that does not exist. Where something is absent, the path is that of the object which lacks it: a
// float condition without a comparison is reported at /transitions/0/conditions/0. The last
// argument names the tests after the rows, and GoogleTest needs those names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorLoad,
    ::testing::Values(
        BadController{"NoStates", R"({"parameters": {}})", "", "\"states\""},
        BadController{"UnknownSprite", R"({"states": [{"name": "A", "frames": ["Nope"]}]})",
                      "/states/0/frames/0", "no sprite named \"Nope\""},
        BadController{"UnknownKind", R"({"parameters": {"p": "vector"}, "states": [{"name": "A"}]})",
                      "/parameters/p", "\"trigger\""},
        BadController{
            "UnknownTarget",
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
            "/transitions/0/to", "no state named \"B\""},
        BadController{
            "MissingParameter",
            R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "x"}]}]})",
            "/transitions/0/conditions/0/parameter", "no parameter named \"x\""},
        BadController{"FloatWithoutComparison",
                      R"({"parameters": {"f": "float"}, "states": [{"name": "A"}],
                          "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "f"}]}]})",
                      "/transitions/0/conditions/0", "needs \"greater\""},
        BadController{"UnknownAction",
                      R"({"states": [{"name": "A", "events": [{"time": 0, "call": "Animator.Fly"}]}]})",
                      "/states/0/events/0/call", "no action \"Fly\""},
        BadController{"ActionOfAnUnknownType",
                      R"({"states": [{"name": "A", "events": [{"time": 0, "call": "Ship.Fly"}]}]})",
                      "/states/0/events/0/call", "unknown component type \"Ship\""},
        BadController{
            "ActionNeedsArgument",
            R"({"states": [{"name": "A", "events": [{"time": 0, "call": "GameObject.SetActive"}]}]})",
            "/states/0/events/0", "needs an \"arg\""},
        BadController{
            "EventNamingAnObject",
            R"({"states": [{"name": "A", "events": [{"time": 0, "call": "ZoomCamera2D.QuickLook", "arg": "Player"}]}]})",
            "/states/0/events/0/arg", "an object cannot be passed here"},
        BadController{"EventWithTooFewArguments",
                      R"({"states": [{"name": "A", "events": [{"time": 0, "call": "ZoomCamera2D.CameraShake",
                                                              "args": [3]}]}]})",
                      "/states/0/events/0/args", "takes 2 arguments"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
