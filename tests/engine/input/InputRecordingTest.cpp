/*
 * Checks that input written by InputRecorder reads back exactly through InputRecording::Read, that
 * bad files are refused with a DataError naming the place, and that ReplayInputSource feeds a
 * recording to the InputSystem. A recording is text with one JSON object a line: a header, then
 * frames in increasing order, then an end line with the number of frames. The recorder gathers
 * events through Capture until EndFrame closes the frame, and Finish writes the end. The tables of
 * bad texts and the tests at the bounds hold the reader to both sides of its limits.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputBounds.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "tests/support/NotAFile.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

using testing_support::Succeeded;

using engine::InputEvent;
using engine::InputRecording;
using Kind = InputEvent::Kind;

// As a float this is slightly more than 1/60; the recording shows it as 0.01666666753590107, the
// same value widened to double.
constexpr float kFixed = 1.0f / 60.0f;

// Floats are compared exactly on purpose: a replay has to get the very values that were recorded,
// and a tolerance would hide a loss in the text form.
bool Same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.id == b.id && a.down == b.down && a.value == b.value &&
           a.position.x == b.position.x && a.position.y == b.position.y && a.phase == b.phase &&
           a.text == b.text;
}

// One event of every kind, with values that do not survive a careless float round trip.
std::vector<InputEvent> EveryKind() {
    // The arguments of Of are kind, code, id and down. Position, value, phase and text are set
    // afterwards on the events that carry them.
    std::vector<InputEvent> events = {InputEvent::Of(Kind::Key, 26, 0, true),
                                      InputEvent::Of(Kind::MouseButton, 1, 0, true),
                                      InputEvent::Of(Kind::GamepadAdded, 0, 0x7fff0001),
                                      InputEvent::Of(Kind::GamepadButton, 3, 0x7fff0001, true),
                                      InputEvent::Of(Kind::GamepadRemoved, 0, 5),
                                      InputEvent::Of(Kind::FocusLost)};
    InputEvent move = InputEvent::Of(Kind::MouseMove);
    move.position = {640.3333f, 0.1f};
    InputEvent wheel = InputEvent::Of(Kind::MouseWheel);
    wheel.value = -2.0f;
    InputEvent axis = InputEvent::Of(Kind::GamepadAxis, 2, 0x7fff0001);
    axis.value = -0.70710677f;
    InputEvent touch = InputEvent::Of(Kind::Touch, 0, 9);
    touch.position = {12.5f, 700.0f};
    touch.phase = InputEvent::Phase::Ended;
    InputEvent text = InputEvent::Of(Kind::Text);
    // Characters of two and three UTF-8 bytes, then a quote that JSON has to escape.
    text.text = "é中\"";
    InputEvent placed = InputEvent::Of(Kind::PointerPlaced);
    placed.position = {0.3f, 575.9f};
    events.insert(events.end(), {move, wheel, axis, touch, text, placed});
    return events;
}

// Frame 0 gets the events of two Capture calls, frame 1 leaves no line, frame 2 differs in its
// time and frame 3 in its screen size. Three frames are therefore read back for a run of ten.
TEST(InputRecording, WhatIsRecordedReadsBackExactly) {
    testing_support::TempDir folder;
    const auto file = folder / "run.replay";
    const auto events = EveryKind();
    {
        // The inner block ends the recorder's life before the file is read.
        engine::InputRecorder recorder;
        ASSERT_TRUE(Succeeded(recorder.Open(file, {"1.2.3", 4294967295u, "Dream_1", kFixed, true})));
        // Both captures come before the first EndFrame, so their events belong to the same frame
        // and must keep their order across the two calls.
        recorder.Capture(std::span(events).first(4));
        recorder.Capture(std::span(events).subspan(4));
        recorder.EndFrame(0, kFixed, 1280, 720);
        recorder.EndFrame(1, kFixed, 1280, 720); // nothing to say: no line
        recorder.EndFrame(2, 0.0171234f, 1280, 720);
        recorder.EndFrame(3, kFixed, 1920, 1080);
        ASSERT_TRUE(Succeeded(recorder.Finish(10)));
    }
    const InputRecording read = InputRecording::Read(file);
    EXPECT_EQ(read.header.version, "1.2.3");
    EXPECT_EQ(read.header.seed, 4294967295u);
    EXPECT_EQ(read.header.scene, "Dream_1");
    EXPECT_EQ(read.header.frameTime, kFixed);
    EXPECT_TRUE(read.header.hard);
    EXPECT_EQ(read.length, 10u);
    // The end line decides the length: 10 frames, although the last one with a line of its own is
    // frame 3.
    EXPECT_EQ(read.FramesToReplay(), 10u);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[0].index, 0u);
    // The frame ran at the header's frame time, so its line has no time of its own. The screen
    // size is there because no earlier line has given one.
    EXPECT_FALSE(read.frames[0].frameTime);
    EXPECT_EQ(read.frames[0].screen, (std::array<int, 2>{1280, 720}));
    ASSERT_EQ(read.frames[0].events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(Same(read.frames[0].events[i], events[i])) << "event " << i;
    }
    // The second entry is frame 2, so frames must be matched by index and not by their position in
    // the list.
    EXPECT_EQ(read.frames[1].index, 2u);
    EXPECT_EQ(read.frames[1].frameTime, 0.0171234f);
    // Still 1280 x 720 as in frame 0, so no size was written; the next entry has one because the
    // size changed.
    EXPECT_FALSE(read.frames[1].screen);
    EXPECT_EQ(read.frames[2].screen, (std::array<int, 2>{1920, 1080}));
}

// Each line holds what its frame had that a replay needs, and no more: what is not there is the header's
// fixed frame time, the screen size before, no events, a normal run, a run from the program's start.
TEST(InputRecording, EachLineIsWrittenWithWhatItHasOnly) {
    testing_support::TempDir folder;
    // Records the same five frames under the given header and returns the file's text. Events are
    // captured before the EndFrame of their frame, so the key belongs to frame 1 and the lost
    // focus to frame 4.
    const auto record = [&](const char* name, const InputRecording::Header& header) {
        engine::InputRecorder recorder;
        EXPECT_TRUE(Succeeded(recorder.Open(folder / name, header)));
        recorder.EndFrame(0, kFixed, 1280, 720);
        recorder.Capture(std::vector{InputEvent::Of(Kind::Key, 26, 0, true)});
        recorder.EndFrame(1, kFixed, 1280, 720);
        recorder.EndFrame(2, kFixed, 1280, 720);
        recorder.EndFrame(3, 0.02f, 1280, 720);
        recorder.Capture(std::vector{InputEvent::Of(Kind::FocusLost)});
        recorder.EndFrame(4, 0.0f, 1920, 1080);
        EXPECT_TRUE(Succeeded(recorder.Finish(6)));
        return engine::ReadTextFile(folder / name).value_or("");
    };
    // Frame 2 has no line, as nothing in it differs. The time 0.02f is written as
    // 0.019999999552965164, its exact value as a double cut to the digits needed, so that it reads
    // back as the same float. A time of 0.0 is written too, since what counts is the difference
    // from the header's time.
    const std::string frames = R"({"frame":0,"screen":[1280,720]}
{"frame":1,"events":[{"kind":"Key","code":26,"down":true}]}
{"frame":3,"dt":0.019999999552965164}
{"frame":4,"dt":0.0,"screen":[1920,1080],"events":[{"kind":"FocusLost"}]}
{"end":6}
)";
    EXPECT_EQ(record("stage.replay", {"0.1.0", 7, "Dream_0", kFixed, true, engine::Json{{"stageName", "A"}}}),
              R"({"replay":1,"version":"0.1.0","seed":7,"scene":"Dream_0","frameTime":0.01666666753590107,)"
              R"("hard":true,"run":{"stageName":"A"}})"
              "\n" +
                  frames);
    // With no scene, hard flag or run, those keys are missing from the header altogether. The
    // frame lines are the same as under the fuller header.
    EXPECT_EQ(record("plain.replay", {"0.1.0", 7, std::nullopt, kFixed}),
              R"({"replay":1,"version":"0.1.0","seed":7,"frameTime":0.01666666753590107})"
              "\n" +
                  frames);
}

// Without an end line the length is unknown, and the count comes from the last frame instead:
// index 4 means frames 0 to 4, which is 5.
TEST(InputRecording, AKilledRunReplaysUpToItsLastRecordedFrame) {
    testing_support::TempDir folder;
    folder.Write("run.replay", R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02}
{"frame": 4, "events": [{"kind": "Key", "code": 4, "down": true}]}
)");
    const InputRecording read = InputRecording::Read(folder / "run.replay");
    EXPECT_FALSE(read.length);
    EXPECT_FALSE(read.header.scene);
    EXPECT_FALSE(read.header.hard) << "a recording without the field is of a normal run";
    EXPECT_EQ(read.FramesToReplay(), 5u);
}

// Why reading the file was refused; nothing when it was read.
std::optional<engine::DataError> RefusalOf(const std::filesystem::path& file) {
    // Only a DataError counts as a refusal. An exception of another type passes through and fails
    // the test that called.
    try {
        InputRecording::Read(file);
    } catch (const engine::DataError& error) {
        return error;
    }
    return std::nullopt;
}

struct BadRecording {
    const char* name;
    std::string text;
    std::string place;
    std::string message;
};

// piece(0) to piece(count - 1), joined by separator.
std::string Repeated(const std::function<std::string(size_t)>& piece, size_t count, const char* separator) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        // The separator goes before each piece but the first, so none is left at the end: a
        // trailing comma would make the JSON invalid and hide the error a case is after. A count
        // of 0 gives an empty string.
        text += (i == 0 ? "" : separator) + piece(i);
    }
    return text;
}

std::string TouchBegan(size_t id) {
    // Doubled braces are how fmt writes a single one; the lone pair in the middle takes the id.
    return fmt::format(R"({{"kind": "Touch", "id": {}, "position": [1, 1], "phase": "Began"}})", id);
}

class MalformedRecording : public testing::TestWithParam<BadRecording> {};

TEST_P(MalformedRecording, IsRefusedNamingTheLine) {
    testing_support::TempDir folder;
    const std::string header = R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02})";
    std::string text = GetParam().text;
    // The first HEADER is replaced, 6 letters long. Cases about the header itself, and the empty
    // file, do not contain the word and are written as they are.
    if (const auto at = text.find("HEADER"); at != std::string::npos) {
        text.replace(at, 6, header);
    }
    folder.Write("bad.replay", text);
    const auto refusal = RefusalOf(folder / "bad.replay");
    // The ASSERT protects the lines below, which read from the optional.
    ASSERT_TRUE(refusal) << "read without complaint";
    // The place must match exactly, while the message need only contain the expected piece.
    EXPECT_EQ(refusal->Path(), GetParam().place);
    EXPECT_NE(std::string(refusal->what()).find(GetParam().message), std::string::npos) << refusal->what();
}

// Several cases sit right beside a limit: seed 4294967296 is one above the largest uint32_t, and
// frame 10368000 one above the last index. The end is a count, so after frame 9 it must be at
// least 10, and 9 is refused. Frame 18446744073709551615 is the largest uint64_t, to which adding
// one for the count would give 0. The value 1e39 is valid JSON but beyond what a float can hold.
// The byte E9 in the last case starts a UTF-8 sequence that a quote breaks off, so the line fails
// as JSON.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecording,
    testing::Values(
        BadRecording{"Empty", "", "", "is empty"},
        BadRecording{"NotAReplay", R"({"m_boxesCollected": 3})", "line 1", "not a Dream Arena replay"},
        BadRecording{"OtherFormat", R"({"replay": 2, "version": "1", "seed": 2, "frameTime": 0.02})",
                     "line 1", "not a Dream Arena replay"},
        BadRecording{"SeedOutOfRange",
                     R"({"replay": 1, "version": "1", "seed": 4294967296, "frameTime": 0.02})",
                     "line 1, /seed", "\"seed\" must be a whole number from 0 to 4294967295"},
        BadRecording{"NoFrameTime", R"({"replay": 1, "version": "1", "seed": 2})", "line 1",
                     "\"frameTime\" is missing (it should be a number greater than 0)"},
        BadRecording{"HardNotAFlag",
                     R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02, "hard": 1})",
                     "line 1, /hard", "\"hard\" must be true or false"},
        BadRecording{"UnknownHeaderField",
                     R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02, "x": 1})", "line 1, /x",
                     "unknown field \"x\""},
        BadRecording{"SceneNull",
                     R"({"replay": 1, "version": "1", "seed": 2, "scene": null, "frameTime": 0.02})",
                     "line 1, /scene", "\"scene\" must be a text"},
        BadRecording{"RunNotAnObject",
                     R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02, "run": [1]})",
                     "line 1, /run", "\"run\" must be an object"},
        BadRecording{"FrameWithoutItsNumber", "HEADER\n{\"dt\": 0.02}", "line 2",
                     "\"frame\" is missing (it should be a whole number from 0 to 10367999)"},
        BadRecording{"EventsNotAList", "HEADER\n{\"frame\": 0, \"events\": {}}", "line 2, /events",
                     "\"events\" must be a list"},
        BadRecording{"FieldBesideTheEnd", "HEADER\n{\"end\": 9, \"frame\": 3}", "line 2, /frame",
                     "unknown field \"frame\""},
        BadRecording{"TruncatedLine", "HEADER\n{\"frame\": 3, \"events\": [{\"kind\": \"Ke", "line 2",
                     "not a JSON object"},
        BadRecording{"UnknownKind", "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Joystick\"}]}",
                     "line 2, /events/0/kind", "unknown event kind \"Joystick\""},
        BadRecording{"FieldOfAnotherKind",
                     "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Key\", \"code\": 4, "
                     "\"down\": true, \"value\": 1}]}",
                     "line 2, /events/0/value", "unknown field \"value\""},
        BadRecording{"MissingField", "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Key\", \"code\": 4}]}",
                     "line 2, /events/0", "\"down\" is missing"},
        BadRecording{
            "HugeAxisValue",
            "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"GamepadAxis\", \"id\": 1, \"code\": 0, "
            "\"value\": 1e39}]}",
            "line 2, /events/0/value", "\"value\" must be a number"},
        BadRecording{"FramesOutOfOrder", "HEADER\n{\"frame\": 5}\n{\"frame\": 5}", "line 3",
                     "increasing order"},
        BadRecording{"BadScreen", "HEADER\n{\"frame\": 0, \"screen\": [0, 720]}", "line 2, /screen",
                     "\"screen\" must be [width, height] in pixels"},
        BadRecording{"NegativeFrameTime", "HEADER\n{\"frame\": 0, \"dt\": -1}", "line 2, /dt",
                     "must not be negative"},
        BadRecording{"EndBeforeTheLastFrame", "HEADER\n{\"frame\": 9}\n{\"end\": 9}", "line 3",
                     "end comes before"},
        BadRecording{"LinesAfterTheEnd", "HEADER\n{\"end\": 9}\n{\"frame\": 10}", "line 3",
                     "nothing may follow"},
        // Bounds: no recording replays for ever, wraps its frame count or makes a frame's work grow
        // without end.
        BadRecording{"EndBeyondADay", "HEADER\n{\"end\": 18446744073709551615}", "line 2, /end",
                     "\"end\" must be a whole number from 0 to 10368000"},
        BadRecording{"FrameThatWouldWrapTheCount", "HEADER\n{\"frame\": 18446744073709551615}",
                     "line 2, /frame", "\"frame\" must be a whole number from 0 to 10367999"},
        BadRecording{"FrameAtTheBound", "HEADER\n{\"frame\": 10368000}", "line 2, /frame",
                     "\"frame\" must be a whole number from 0 to 10367999"},
        BadRecording{"NewTouchEveryFrameNeverEnded",
                     "HEADER\n" + Repeated(
                                      [](size_t i) {
                                          return fmt::format(R"({{"frame": {}, "events": [{}]}})", i,
                                                             TouchBegan(i));
                                      },
                                      40, "\n"),
                     "line 34", "more than 32 touches at once"},
        BadRecording{"ManyTouchesInOneFrame",
                     "HEADER\n{\"frame\": 0, \"events\": [" + Repeated(TouchBegan, 100, ",") + "]}", "line 2",
                     "more than 32 touches at once"},
        BadRecording{"TooManyEventsInAFrame",
                     "HEADER\n{\"frame\": 0, \"events\": [" +
                         Repeated([](size_t) { return R"({"kind":"FocusLost"})"; },
                                  engine::kMaxEventsPerFrame + 1, ",") +
                         "]}",
                     "line 2", "a frame may have at most 65536 events, this one has 65537"},
        BadRecording{"LineTooLong",
                     "HEADER\n{\"frame\": 0, \"pad\": \"" + std::string(InputRecording::kMaxLineLength, 'a') +
                         "\"}",
                     "line 2", "longer than 16777216 bytes"},
        BadRecording{"TextNotUtf8",
                     "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Text\", \"text\": \"caf\xe9\"}]}",
                     "line 2", "not a JSON object"}),
    [](const testing::TestParamInfo<BadRecording>& tested) { return std::string(tested.param.name); });

class UnreadableRecording : public testing::TestWithParam<testing_support::NotAFile> {};

// Each parameter makes something at the path that is not a readable file and gives the reason the
// error must contain. Kinds that cannot be made by the current user are skipped, so they do not
// count as failures. The error must also name the path.
TEST_P(UnreadableRecording, IsRefusedWithoutBlockingOrReadingIt) {
    if (!GetParam().CanMake()) {
        GTEST_SKIP() << "cannot be made as this user";
    }
    testing_support::TempDir folder;
    GetParam().make(folder / "run.replay");
    const auto refusal = RefusalOf(folder / "run.replay");
    ASSERT_TRUE(refusal) << "read without complaint";
    EXPECT_EQ(refusal->File(), (folder / "run.replay").string());
    EXPECT_NE(std::string(refusal->what()).find(GetParam().reason), std::string::npos) << refusal->what();
}

// Recordings have a size bound of their own, far above other files' (see the test below), so the
// shared oversized file is no refusal for them.
std::vector<testing_support::NotAFile> KindsOtherThanSize() {
    std::vector<testing_support::NotAFile> kinds;
    for (const auto& kind : testing_support::NotAFileKinds()) {
        // The view compares the characters of the name. If the shared kind were renamed, it would
        // slip through here and the recording test would run with it.
        if (std::string_view(kind.name) != "TooLarge") {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// The table is built by a call, so the kinds come from the shared list and a new one added there
// is tested here as well.
INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableRecording, testing::ValuesIn(KindsOtherThanSize()),
                         [](const auto& param) { return testing_support::NotAFileName(param.param); });

TEST(InputRecording, AFileAboveTheSizeBoundIsRefusedUnread) {
    testing_support::TempDir folder;
    folder.Write("big.replay", R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02})");
    // Growing the file fills it with zero bytes up to one byte beyond the bound. Its first line is
    // a valid header, and the error has to speak of the size.
    std::filesystem::resize_file(folder / "big.replay", InputRecording::kMaxFileSize + 1);
    const auto refusal = RefusalOf(folder / "big.replay");
    ASSERT_TRUE(refusal) << "read without complaint";
    EXPECT_NE(
        std::string(refusal->what()).find(fmt::format("larger than {} bytes", InputRecording::kMaxFileSize)),
        std::string::npos)
        << refusal->what();
}

TEST(InputRecording, TheBoundsThemselvesAreRead) {
    testing_support::TempDir folder;
    // Frame 0 begins as many touches as may be open at once, with ids from 0 up, and then ends
    // touch 0. That leaves one place, which touch 99 takes in frame 1; without the Ended event it
    // would be one too many.
    std::string text = R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02})"
                       "\n{\"frame\": 0, \"events\": [" +
                       Repeated(TouchBegan, engine::OpenTouches::kMaxTouches, ",") +
                       R"(, {"kind": "Touch", "id": 0, "position": [1, 1], "phase": "Ended"}]})";
    // The ended touch makes room from the next frame on.
    text += fmt::format("\n{{\"frame\": 1, \"events\": [{}]}}", TouchBegan(99));
    // The largest index goes with the largest count: the last frame is kMaxFrames - 1, and an end
    // of kMaxFrames is just enough to include it.
    text += fmt::format("\n{{\"frame\": {}}}\n{{\"end\": {}}}\n", InputRecording::kMaxFrames - 1,
                        InputRecording::kMaxFrames);
    folder.Write("bounds.replay", text);
    const InputRecording read = InputRecording::Read(folder / "bounds.replay");
    // Replaying covers the full count, while the list holds just the three frames that have a
    // line.
    EXPECT_EQ(read.FramesToReplay(), InputRecording::kMaxFrames);
    EXPECT_EQ(read.frames.size(), 3u);
}

// Whatever reaches the input system, what it takes in is recorded and reads back: a recording the
// game writes is never refused for the bounds.
TEST(InputRecording, WhatTheInputSystemTakesInReadsBack) {
    // Sends more than a recording may hold and compares what the tap was given with what the file
    // gives back. The test does not say which events the input system drops, only that the
    // recording agrees with it.
    testing_support::TestGame game;
    testing_support::TempDir folder;
    engine::InjectedInput device;
    engine::InputSystem input;
    input.AddSource(device);
    engine::InputRecorder recorder;
    ASSERT_TRUE(Succeeded(recorder.Open(folder / "run.replay", {"1", 2, std::nullopt, kFixed})));
    std::vector<std::vector<InputEvent>> taken;
    // The tap hands the recorder the events the system took in, not those the device sent. They
    // are copied into taken because a span does not own what it points to, and they are needed
    // after the loop.
    input.AddEventTap([&](std::span<const InputEvent> events) {
        recorder.Capture(events);
        taken.emplace_back(events.begin(), events.end());
    });
    engine::LogCapture log;
    for (uint64_t frame = 0; frame < 3; ++frame) {
        for (int64_t finger = 0; finger < 40; ++finger) {
            // Steps of 3 plus the frame number keep the ids apart: frame 0 begins 0, 3, 6 and so
            // on, frame 1 begins 1, 4, 7. That makes 40 new touches a frame, above the 32 a
            // recording may have open.
            device.Touch(finger * 3 + static_cast<int64_t>(frame), {1, 1}, InputEvent::Phase::Began);
        }
        // Ends the frame's first touch, whose id is the frame number, so some room is made while
        // the other fingers stay down.
        device.Touch(static_cast<int64_t>(frame), {1, 1}, InputEvent::Phase::Ended);
        // The byte FF cannot occur in UTF-8, and a line with such a text would be refused on
        // reading.
        device.Text("a\xff");
        input.BeginFrame(game.World());
        // Comes after BeginFrame, which runs the tap, so that the captured events are closed into
        // this frame.
        recorder.EndFrame(frame, kFixed, 1280, 720);
    }
    ASSERT_TRUE(Succeeded(recorder.Finish(3)));
    const InputRecording read = InputRecording::Read(folder / "run.replay");
    // The tap ran once a frame and each frame has a line, so the two lists can be compared by
    // position. The sizes are asserted first, as the loops index both.
    ASSERT_EQ(read.frames.size(), taken.size());
    for (size_t frame = 0; frame < taken.size(); ++frame) {
        ASSERT_EQ(read.frames[frame].events.size(), taken[frame].size());
        for (size_t i = 0; i < taken[frame].size(); ++i) {
            EXPECT_TRUE(Same(read.frames[frame].events[i], taken[frame][i])) << frame << ", " << i;
        }
    }
}

// W goes down in frame 1 and up in frame 3; the frames between and after have no entry. The key
// must therefore stay held through frame 2, as held shows: false, true, true, false, false.
TEST(ReplayInputSource, DeliversEachFramesEventsThroughTheInputSystemAndDropsTheDevices) {
    testing_support::TestGame game;
    InputRecording recording;
    recording.header.frameTime = kFixed;
    recording.frames.push_back(
        {1, std::nullopt, std::nullopt, {InputEvent::Of(Kind::Key, SDL_SCANCODE_W, 0, true)}});
    recording.frames.push_back(
        {3, std::nullopt, std::nullopt, {InputEvent::Of(Kind::Key, SDL_SCANCODE_W, 0, false)}});
    engine::InjectedInput device;
    // The device is given to the replay and is not added to the input system, so its events could
    // reach the system through the replay alone.
    engine::ReplayInputSource replay(recording, &device);
    engine::InputSystem input;
    input.AddSource(replay);

    std::vector<bool> held;
    for (uint64_t frame = 0; frame < 5; ++frame) {
        // The replay is told the frame before the input system begins it, since that is when the
        // system asks its sources for events. In the other order, the events would arrive a frame
        // late.
        replay.BeginFrame(frame);
        device.KeyDown(SDL_SCANCODE_SPACE); // the player's own keys do nothing during a replay
        input.BeginFrame(game.World());
        held.push_back(input.GetKey(SDL_SCANCODE_W));
        EXPECT_FALSE(input.GetKey(SDL_SCANCODE_SPACE));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
}

} // namespace
