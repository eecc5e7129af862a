/*
 * Plays back a recorded bot run and checks that the viewer reproduces it. The suite's setup runs
 * the game once and leaves a recording and an event log in a shared folder. Tests pass the
 * recording through ReplayViewer::Check, move the result into a viewer, start it and drive it with
 * Tick and Apply. The viewer's events are then compared with those of the run, and other tests
 * cover pace, length and refused files.
 */
#include "app/ReplayViewer.h"

#include "app/GameHost.h"
#include "engine/core/TextFile.h"
#include "engine/data/Json.h"
#include "engine/platform/EventLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using app::ReplayControls;
using app::ReplayViewer;
using Command = ReplayControls::Command;

// One bot run of the first stage, played headless as the game plays it, with its recording in the
// store and its events; shared by the cases (it takes a few seconds).
class StageReplay : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests read the files it leaves and must
    // not change them, as later tests depend on the same ones.
    static void SetUpTestSuite() {
        s_folder = new testing_support::TempDir();
        app::LaunchOptions options;
        options.headless = true;
        options.scene = "Dream_0";
        options.autoplay = true;
        // The fixed seed makes the bot's run repeatable from one test run to the next.
        options.seed = 7;
        // At 60 frames a second this is 25 seconds of play, the length the tests below count with.
        options.frames = 1500;
        options.dataDir = *s_folder / "data";
        options.configDir = *s_folder / "config";
        options.eventsFile = *s_folder / "played.events";
        app::GameHost host(options);
        ASSERT_TRUE(host.Start());
        ASSERT_EQ(host.Run(), 0);
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    // Exists only after SetUpTestSuite has played its run.
    static std::filesystem::path Recording() { return *s_folder / "data/replays/run-1.replay"; }

    // The played run's events from the stage on, as lines.
    static std::vector<std::string> PlayedStage() {
        std::vector<std::string> lines;
        std::istringstream text(engine::ReadTextFile(*s_folder / "played.events").value_or(""));
        bool inStage = false;
        for (std::string line; std::getline(text, line);) {
            // Once the stage's scene name has been seen the flag stays set, so that line and those
            // after it are kept, even if they name no scene.
            inStage = inStage || line.find("\"scene\":\"Dream_0\"") != std::string::npos;
            // Window events are dropped here but not in Watch, so a viewer that logged one would
            // fail the comparison.
            if (inStage && line.find("\"window\"") == std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Plays the recording in a viewer, giving it the commands at the watcher's frames; the events it
    // wrote between replay_started and replay_ended.
    std::vector<std::string> Watch(const std::vector<std::pair<int, Command>>& commands) {
        // Check either fills in the recording or explains in refusal why it did not.
        ReplayViewer::Checked checked = ReplayViewer::Check(Recording(), DREAMARENA_VERSION, {"Dream_0"});
        EXPECT_TRUE(checked.recording.has_value()) << checked.refusal;
        // EXPECT does not leave the function, and ASSERT cannot be used where a value is returned,
        // so the missing recording is handled by hand before it is dereferenced.
        if (!checked.recording) {
            return {};
        }
        // Declared before the viewer, which holds a pointer to it, so that it is destroyed after
        // the viewer.
        engine::EventLog events;
        ReplayViewer viewer({game.Assets(), DREAMARENA_VERSION, std::nullopt, nullptr, &events, 1280, 720},
                            std::move(*checked.recording), std::move(checked.start), Recording());
        EXPECT_TRUE(viewer.Start());
        size_t next = 0;
        // The upper bound ends the test if the viewer never finishes. At normal speed 1500
        // recorded frames take about 1875 ticks of 1/75 second, far below it.
        for (int frame = 0; !viewer.Finished() && frame < 100000; ++frame) {
            // The commands must be sorted by frame: an entry whose frame has already passed would
            // never match and would hold up those behind it. Several for the same frame are
            // applied in order, before the tick.
            for (; next < commands.size() && commands[next].first == frame; ++next) {
                viewer.Apply(commands[next].second);
            }
            // The watcher's frames come at another rate than the recorded ones.
            viewer.Tick(1.0 / 75.0);
        }
        // Must come before the log is read, as the checks below expect replay_ended to be its last
        // line.
        viewer.End();
        std::vector<std::string> lines;
        for (const engine::Json& line : events.Lines()) {
            const std::string name = line["event"].get<std::string>();
            // These two tell of the viewing and not of the run, so the played log has no match for
            // them.
            if (name != "replay_started" && name != "replay_ended") {
                lines.push_back(line.dump());
            }
        }
        EXPECT_EQ(events.Lines().back()["event"], "replay_ended");
        // The frame count equals the full length, which shows that no command made the viewer stop
        // early or leave frames out.
        EXPECT_EQ(events.Lines().back()["frames"], viewer.Length());
        return lines;
    }

    // A raw pointer, so that the folder is made and removed with the suite and not with each
    // test's fixture.
    static testing_support::TempDir* s_folder;
    testing_support::TestGame game;
};

testing_support::TempDir* StageReplay::s_folder = nullptr;

TEST_F(StageReplay, PlaysBackToTheSameEventsAtEverySpeed) {
    const std::vector<std::string> played = PlayedStage();
    // Guards against a false pass: two empty lists would compare as equal.
    ASSERT_GT(played.size(), 3u) << "the bot's run told nothing";
    // The lists are compared line by line as text, so the values inside the events must match too,
    // not just their names.
    EXPECT_EQ(Watch({}), played) << "at 1x";
    EXPECT_EQ(Watch({{0, Command::Speed2}}), played) << "at 2x";
    EXPECT_EQ(Watch({{0, Command::Speed4}}), played) << "at 4x";
    // Paused, stepped a frame at a time, sped up, skipped and paused again: the same run.
    EXPECT_EQ(Watch({{10, Command::TogglePause},
                     {12, Command::Step},
                     {13, Command::Step},
                     {20, Command::Step},
                     {30, Command::TogglePause},
                     {31, Command::CycleSpeed},
                     {60, Command::Skip},
                     {61, Command::Speed4},
                     {80, Command::TogglePause},
                     {90, Command::TogglePause},
                     {91, Command::Speed1}}),
              played);
}

TEST_F(StageReplay, PlaysAtTheRunsOwnPaceTimesTheSpeed) {
    ReplayViewer::Checked checked = ReplayViewer::Check(Recording(), DREAMARENA_VERSION, {"Dream_0"});
    ASSERT_TRUE(checked.recording.has_value()) << checked.refusal;
    // The event log is null here, as this test looks at the frame counter alone.
    ReplayViewer viewer({game.Assets(), DREAMARENA_VERSION, std::nullopt, nullptr, nullptr, 1280, 720},
                        std::move(*checked.recording), std::move(checked.start), Recording());
    ASSERT_TRUE(viewer.Start());
    // The bot's run went at 60 frames a second; the watcher's screen at 144.
    const auto second = [&viewer] {
        // 144 ticks of 1/144 second make one second of the watcher's time.
        for (int i = 0; i < 144; ++i) {
            viewer.Tick(1.0 / 144.0);
        }
    };
    second();
    // One second at normal speed is 60 recorded frames. The tolerance of one frame allows for
    // rounding when the ticks are summed.
    EXPECT_NEAR(static_cast<double>(viewer.Frame()), 60.0, 1.0);
    viewer.Apply(Command::Speed4);
    second();
    // Four times the speed adds 240 frames to the first 60.
    EXPECT_NEAR(static_cast<double>(viewer.Frame()), 300.0, 1.0);
    viewer.Apply(Command::TogglePause);
    second();
    EXPECT_NEAR(static_cast<double>(viewer.Frame()), 300.0, 1.0) << "paused";
    viewer.Apply(Command::Step);
    // Step works while paused and without a Tick in between, taking the count from 300 to 301.
    EXPECT_NEAR(static_cast<double>(viewer.Frame()), 301.0, 1.0) << "a step is one frame";
    viewer.Apply(Command::Skip);
    // The skip starts from frame 301, about 5.02 seconds in, and adds kSkipSeconds; the tolerance
    // is one frame's time.
    EXPECT_NEAR(viewer.SecondsPlayed(), 301.0 / 60.0 + ReplayViewer::kSkipSeconds, 1.0 / 60.0);
}

// A stored run is watched up to its result and three seconds of the result screen, not the time the
// player stood on it after; never past the file's end.
TEST_F(StageReplay, AStoredRunEndsAMomentAfterItsResult) {
    // Gives the viewer's length in frames and in seconds after the run's end is set. A new viewer
    // is built for each call, so one limit cannot affect the next.
    const auto lengthAfterRun = [this](uint64_t runFrames) {
        ReplayViewer::Checked checked = ReplayViewer::Check(Recording(), DREAMARENA_VERSION, {"Dream_0"});
        EXPECT_TRUE(checked.recording.has_value()) << checked.refusal;
        ReplayViewer viewer({game.Assets(), DREAMARENA_VERSION, std::nullopt, nullptr, nullptr, 1280, 720},
                            std::move(*checked.recording), std::move(checked.start), Recording());
        viewer.EndAfterRun(runFrames);
        return std::pair(viewer.Length(), viewer.TotalSeconds());
    };
    // The bot's run is 1500 frames at 60 a second.
    const auto [length, seconds] = lengthAfterRun(600);
    // 600 frames plus 3 seconds of 60 make 780, and 780 / 60 is 13 seconds.
    EXPECT_EQ(length, 780u);
    EXPECT_NEAR(seconds, 13.0, 1e-3);
    // 1450 + 180 would be 1630, beyond the recording, so the length stays at its 1500 frames.
    EXPECT_EQ(lengthAfterRun(1450).first, 1500u);
}

// Each case changes or replaces the good recording in one way and must be refused with its own
// reason and the file's name.
TEST_F(StageReplay, RefusesAnotherVersionABrokenFileAndAProgramRecording) {
    const std::string text = engine::ReadTextFile(Recording()).value_or("");
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    };
    std::string otherVersion = text;
    // If the version were not in the text, find would give npos and replace would throw, so the
    // case cannot quietly test an unchanged file.
    otherVersion.replace(otherVersion.find(DREAMARENA_VERSION), std::string(DREAMARENA_VERSION).size(),
                         "0.0.0-x");
    std::string brokenStart = text;
    // The ten characters replaced are the key, the colon and the opening quote. They are put back
    // with "12 " behind them, so the line stays valid JSON and only the random state inside the
    // string is wrong.
    brokenStart.replace(brokenStart.find("\"random\":\""), 10, "\"random\":\"12 ");
    // The cut at 900 characters falls within the first line, as its expected message shows. The
    // last case is a header with no stage to start from.
    const std::vector<Case> cases = {
        {"other.replay", otherVersion, "recorded by version 0.0.0-x"},
        {"cut.replay", text.substr(0, 900), "at line 1"},
        {"start.replay", brokenStart, "random state is broken"},
        {"program.replay",
         "{\"replay\":1,\"version\":\"" DREAMARENA_VERSION "\",\"seed\":1,\"frameTime\":0.0166}\n",
         "not of a stage"},
    };
    for (const Case& test : cases) {
        const auto file = *s_folder / test.name;
        // The temporary stream is destroyed at the end of the statement, which writes out and
        // closes the file before Check reads it.
        std::ofstream(file) << test.content;
        const ReplayViewer::Checked checked = ReplayViewer::Check(file, DREAMARENA_VERSION, {"Dream_0"});
        EXPECT_FALSE(checked.recording.has_value()) << test.name;
        EXPECT_NE(checked.refusal.find(test.says), std::string::npos) << test.name << ": " << checked.refusal;
        EXPECT_NE(checked.refusal.find(test.name), std::string::npos)
            << "names the file: " << checked.refusal;
    }
}

} // namespace
