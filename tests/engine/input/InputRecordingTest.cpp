/*
 * Checks that recorded input can be written, read back and replayed without loss. The first tests
 * run events through the recorder into a file and compare what the reader returns, then read a
 * recording that has no end line. A table of malformed texts checks that the reader refuses them
 * with the line and the reason. The last test plays a recording built in memory through an input
 * system. A recording is a header line followed by lines for frames with something to tell, and an
 * optional end line.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayInputSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::InputRecording;
using Kind = InputEvent::Kind;

// 1/60 has no exact float form, and the tests compare it with plain equality, so the file must
// keep enough digits to restore the same float.
constexpr float kFixed = 1.0f / 60.0f;

// Floats are compared with == on purpose, since a recording has to give back the same bits of
// input and not something close. A field added to InputEvent must be added here too, or its loss
// would go unnoticed.
bool Same(const InputEvent& a, const InputEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.id == b.id && a.down == b.down && a.value == b.value &&
           a.position.x == b.position.x && a.position.y == b.position.y && a.phase == b.phase &&
           a.text == b.text;
}

// One event of every kind, with values that do not survive a careless float round trip.
std::vector<InputEvent> EveryKind() {
    // 0x7fff0001 is 2147418113, which needs 31 bits. A float holds 24, so passing the number
    // through one would change it.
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
    // The quote must be escaped in JSON, and the other characters take more than one byte in
    // UTF-8.
    text.text = "é中\"";
    InputEvent placed = InputEvent::Of(Kind::PointerPlaced);
    placed.position = {0.3f, 575.9f};
    // The order matters, because the reading test compares events by index.
    events.insert(events.end(), {move, wheel, axis, touch, text, placed});
    return events;
}

TEST(InputRecording, WhatIsRecordedReadsBackExactly) {
    testing_support::TempDir folder;
    const auto file = folder / "run.replay";
    const auto events = EveryKind();
    {
        // The recorder lives in its own block and is destroyed before the file is read.
        engine::InputRecorder recorder;
        std::string error;
        // The seed is the largest value 32 unsigned bits can hold; a signed 32-bit type on the way
        // would spoil it.
        ASSERT_TRUE(recorder.Open(file, {"1.2.3", 4294967295u, "Dream_1", kFixed, true}, error)) << error;
        // Two captures before one EndFrame must end up joined, in order, in the same frame.
        recorder.Capture(std::span(events).first(4));
        recorder.Capture(std::span(events).subspan(4));
        // The first frame writes the screen size because none is known yet, but no frame time,
        // since it equals the header's. Later lines carry just what changed: frame 2 its time,
        // frame 3 its screen. Four calls therefore leave three frames.
        recorder.EndFrame(0, kFixed, 1280, 720);
        recorder.EndFrame(1, kFixed, 1280, 720); // nothing to say: no line
        recorder.EndFrame(2, 0.0171234f, 1280, 720);
        recorder.EndFrame(3, kFixed, 1920, 1080);
        // The run's length is stored apart from the frames, so quiet frames after number 3 still
        // count towards the 10.
        recorder.Finish(10);
    }
    const InputRecording read = InputRecording::Read(file);
    EXPECT_EQ(read.header.version, "1.2.3");
    EXPECT_EQ(read.header.seed, 4294967295u);
    EXPECT_EQ(read.header.scene, "Dream_1");
    EXPECT_EQ(read.header.frameTime, kFixed);
    EXPECT_TRUE(read.header.hard);
    EXPECT_EQ(read.length, 10u);
    EXPECT_EQ(read.FramesToReplay(), 10u);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[0].index, 0u);
    // An empty optional means that the frame uses the header's time.
    EXPECT_FALSE(read.frames[0].frameTime);
    EXPECT_EQ(read.frames[0].screen, (std::array<int, 2>{1280, 720}));
    ASSERT_EQ(read.frames[0].events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_TRUE(Same(read.frames[0].events[i], events[i])) << "event " << i;
    }
    EXPECT_EQ(read.frames[1].index, 2u);
    EXPECT_EQ(read.frames[1].frameTime, 0.0171234f);
    EXPECT_FALSE(read.frames[1].screen);
    EXPECT_EQ(read.frames[2].screen, (std::array<int, 2>{1920, 1080}));
}

TEST(InputRecording, AKilledRunReplaysUpToItsLastRecordedFrame) {
    testing_support::TempDir folder;
    folder.Write("run.replay", R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02}
{"frame": 4, "events": [{"kind": "Key", "code": 4, "down": true}]}
)");
    // There is no end line, so the length stays empty and the last frame decides: index 4 means
    // five frames, 0 to 4.
    const InputRecording read = InputRecording::Read(folder / "run.replay");
    EXPECT_FALSE(read.length);
    EXPECT_FALSE(read.header.scene);
    EXPECT_FALSE(read.header.hard) << "a recording without the field is of a normal run";
    EXPECT_EQ(read.FramesToReplay(), 5u);
}

// HEADER in the text stands for a valid first line. The place is "line" and a number, or empty
// when the file as a whole is refused, and the message needs to hold just the telling part.
struct BadRecording {
    const char* name;
    const char* text;
    const char* place;
    const char* message;
};

class MalformedRecording : public testing::TestWithParam<BadRecording> {};

TEST_P(MalformedRecording, IsRefusedNamingTheLine) {
    testing_support::TempDir folder;
    const std::string header = R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02})";
    std::string text = GetParam().text;
    if (const auto at = text.find("HEADER"); at != std::string::npos) {
        text.replace(at, 6, header);
    }
    folder.Write("bad.replay", text);
    try {
        InputRecording::Read(folder / "bad.replay");
        FAIL() << "read without complaint";
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.Path(), GetParam().place);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Several values sit just past a limit. 4294967296 is one more than a 32-bit seed can be, and 1e39
// fits a double but exceeds the largest float, about 3.4e38. A repeated frame 5 fails because the
// order must be strictly increasing. An end of 9 after frame 9 fails because the end is a count:
// frames 0 to 9 make ten.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecording,
    testing::Values(
        BadRecording{"Empty", "", "", "is empty"},
        BadRecording{"NotAReplay", R"({"m_boxesCollected": 3})", "line 1", "not a Dream Arena replay"},
        BadRecording{"OtherFormat", R"({"replay": 2, "version": "1", "seed": 2, "frameTime": 0.02})",
                     "line 1", "not a Dream Arena replay"},
        BadRecording{"SeedOutOfRange",
                     R"({"replay": 1, "version": "1", "seed": 4294967296, "frameTime": 0.02})", "line 1",
                     "\"seed\" must be a whole number from 0 to 4294967295"},
        BadRecording{"NoFrameTime", R"({"replay": 1, "version": "1", "seed": 2})", "line 1",
                     "missing \"frameTime\""},
        BadRecording{"HardNotAFlag",
                     R"({"replay": 1, "version": "1", "seed": 2, "frameTime": 0.02, "hard": 1})", "line 1",
                     "\"hard\" must be true or false"},
        BadRecording{"TruncatedLine", "HEADER\n{\"frame\": 3, \"events\": [{\"kind\": \"Ke", "line 2",
                     "not a JSON object"},
        BadRecording{"UnknownKind", "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Joystick\"}]}",
                     "line 2", "unknown event kind \"Joystick\""},
        BadRecording{"FieldOfAnotherKind",
                     "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Key\", \"code\": 4, "
                     "\"down\": true, \"value\": 1}]}",
                     "line 2", "a Key event has no \"value\""},
        BadRecording{"MissingField", "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"Key\", \"code\": 4}]}",
                     "line 2", "missing \"down\""},
        BadRecording{
            "HugeAxisValue",
            "HEADER\n{\"frame\": 0, \"events\": [{\"kind\": \"GamepadAxis\", \"id\": 1, \"code\": 0, "
            "\"value\": 1e39}]}",
            "line 2", "\"value\" must be a number"},
        BadRecording{"FramesOutOfOrder", "HEADER\n{\"frame\": 5}\n{\"frame\": 5}", "line 3",
                     "increasing order"},
        BadRecording{"BadScreen", "HEADER\n{\"frame\": 0, \"screen\": [0, 720]}", "line 2", "\"screen\""},
        BadRecording{"NegativeFrameTime", "HEADER\n{\"frame\": 0, \"dt\": -1}", "line 2",
                     "must not be negative"},
        BadRecording{"EndBeforeTheLastFrame", "HEADER\n{\"frame\": 9}\n{\"end\": 9}", "line 3",
                     "end comes before"},
        BadRecording{"LinesAfterTheEnd", "HEADER\n{\"end\": 9}\n{\"frame\": 10}", "line 3",
                     "nothing may follow"}),
    [](const testing::TestParamInfo<BadRecording>& tested) { return std::string(tested.param.name); });

TEST(ReplayInputSource, DeliversEachFramesEventsThroughTheInputSystemAndDropsTheDevices) {
    testing_support::TestGame game;
    InputRecording recording;
    recording.header.frameTime = kFixed;
    // Frames 1 and 3 carry events; 0, 2 and 4 are absent, so the replay must cope with gaps and
    // with running past its last frame.
    recording.frames.push_back(
        {1, std::nullopt, std::nullopt, {InputEvent::Of(Kind::Key, SDL_SCANCODE_W, 0, true)}});
    recording.frames.push_back(
        {3, std::nullopt, std::nullopt, {InputEvent::Of(Kind::Key, SDL_SCANCODE_W, 0, false)}});
    engine::InjectedInput device;
    engine::ReplayInputSource replay(recording, &device);
    engine::InputSystem input;
    // The input system is given the replay as its source and not the device, which is reachable
    // just through the replay.
    input.AddSource(replay);

    std::vector<bool> held;
    for (uint64_t frame = 0; frame < 5; ++frame) {
        // The replay is told the frame number before the input system begins its frame, so that
        // the events of that number are there to collect. The space key goes down in between, in
        // time to be seen if device events were let through.
        replay.BeginFrame(frame);
        device.KeyDown(SDL_SCANCODE_SPACE); // the player's own keys do nothing during a replay
        input.BeginFrame(game.World());
        held.push_back(input.GetKey(SDL_SCANCODE_W));
        EXPECT_FALSE(input.GetKey(SDL_SCANCODE_SPACE));
    }
    // W goes down in frame 1, stays held through the empty frame 2 and comes up in frame 3.
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
}

} // namespace
