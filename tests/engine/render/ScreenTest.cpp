/*
 * Checks when the screen writes a window event to the log: at the first frame, and later at frames
 * where the size or mode differs from the last one written. The setters only change state; the
 * comparison happens when the world runs a frame, so several calls between two frames count as one
 * change.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"
#include "engine/platform/EventLog.h"

#include <gtest/gtest.h>

namespace {

TEST(Screen, WritesTheWindowEventAtTheFirstFrameAndAtEachFrameWithANewSizeOrMode) {
    engine::EventLog events;
    // The event log is the one service this world is given, and it is declared first so that it
    // outlives the world.
    engine::World world(engine::WorldContext{nullptr, nullptr, &events});
    auto& screen = world.AddSystem<engine::Screen>(1600, 900);
    world.RunFrame(0.02f);
    world.RunFrame(0.02f); // nothing new
    screen.SetSize(1920, 1080);
    screen.SetFullScreen(true);
    world.RunFrame(0.02f);
    screen.SetSize(1000, 900);
    screen.SetSize(1600, 900); // back within the frame: nothing to say
    screen.SetFullScreen(false);
    screen.SetFullScreen(true);
    world.RunFrame(0.02f);
    screen.SetFullScreen(false);
    screen.SetSize(1600, 900);
    world.RunFrame(0.02f);
    std::vector<engine::Json> windows;
    for (const engine::Json& line : events.Lines()) {
        if (line["event"] == "window") {
            // Copies just the three fields under test, so whatever else a log line holds does not
            // affect the comparison.
            windows.push_back(
                {{"width", line["width"]}, {"height", line["height"]}, {"fullScreen", line["fullScreen"]}});
        }
    }
    // Five frames make four events, as the second frame changes nothing. In the fourth, the width
    // of 1000 and the short spell out of full screen leave no trace; the event is there because
    // 1600 x 900 differs from the 1920 x 1080 written before.
    const std::vector<engine::Json> expected{
        {{"width", 1600}, {"height", 900}, {"fullScreen", false}},
        {{"width", 1920}, {"height", 1080}, {"fullScreen", true}},
        {{"width", 1600}, {"height", 900}, {"fullScreen", true}},
        {{"width", 1600}, {"height", 900}, {"fullScreen", false}},
    };
    EXPECT_EQ(windows, expected);
}

} // namespace
