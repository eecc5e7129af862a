/*
 * Checks coroutine routines that a component starts and the world resumes frame by frame. A
 * routine runs up to its first wait inside StartRoutine, and later steps run during RunFrame once
 * the wait is over. Host provides the routines and logs each step with its frame number, so the
 * expected logs state the timing exactly. The other cases cover the ways a routine ends: by
 * finishing, by its handle, with its object, or through an exception.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestName.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForRoutine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::World;

constexpr float kFrame = 0.02f;

// Logs the frame at which each step of its routines runs.
class Host : public Component {
public:
    std::vector<std::string> log;

    // Entries read "end@6", the step's name followed by the frame in which it ran.
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }

    Routine Timed(double seconds) {
        Mark("begin");
        co_await WaitForSeconds{seconds};
        Mark("end");
    }
    Routine Real(double seconds) {
        Mark("begin");
        co_await WaitForSecondsRealtime{seconds};
        Mark("end");
    }
    // Takes the name by value, because the coroutine keeps its parameters across the wait and a
    // reference could dangle by then.
    Routine Named(std::string name, double seconds) {
        co_await WaitForSeconds{seconds};
        Mark(name);
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            Mark("tick");
            co_await NextFrame{};
        }
    }
    // The guard lives in the coroutine's own frame, so its destructor sets the flag when that
    // frame is destroyed. The wait of 100 seconds is far longer than any test runs, so the routine
    // cannot end by itself.
    Routine Tracked(bool* destroyed) {
        struct Guard {
            bool* flag;
            ~Guard() { *flag = true; }
        } guard{destroyed};
        co_await WaitForSeconds{100.0};
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine Outer() {
        Mark("outer");
        // StartRoutine runs the inner routine's first step before this one begins to wait, so
        // "begin" is logged in the same frame as "outer".
        co_await WaitForRoutine{StartRoutine(Timed(0.04))};
        Mark("after");
    }
    // Takes a pointer because the handle does not exist yet when the routine is created. It may be
    // read only after the first wait, when StartRoutine has returned and the caller has stored it.
    Routine StopsItself(RoutineHandle* self) {
        Mark("first");
        co_await NextFrame{};
        StopRoutine(*self);
        Mark("still finishes its step");
        co_await NextFrame{};
        Mark("never");
    }
};

struct Fixture {
    World world;
    Host* host = nullptr;
    Fixture() {
        host = &world.CreateObject("host").AddComponent<Host>();
        // With this frame done, a routine started by a test logs its first step at frame 1.
        world.RunFrame(0.0f); // frame 1
    }
    void Frames(int count, float frameTime = kFrame) {
        for (int i = 0; i < count; ++i) {
            world.RunFrame(frameTime);
        }
    }
};

TEST(Routines, FirstStepRunsAtOnce) {
    Fixture f;
    f.host->StartRoutine(f.host->Frames());
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"tick@1"}));
    // Frames 2 and 3 log the remaining ticks, and frame 4 resumes the routine only to let its loop
    // end.
    f.Frames(3);
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

struct ScaleCase {
    float timeScale;
    double wait;
    int framesUntilEnd; // -1: never within 20 frames
};

// Each case gets a fresh world and counts the frames until Timed logs its second entry.
class RoutineTimeScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineTimeScale, GameTimeWaitsFollowTheScale) {
    const ScaleCase c = GetParam();
    Fixture f;
    f.world.GetTime().SetTimeScale(c.timeScale);
    f.host->StartRoutine(f.host->Timed(c.wait));
    int ended = -1;
    // Stops at the first frame in which the wait is over. A frame adds 0.02 s times the scale, so
    // at half speed 0.1 s takes 10 frames.
    for (int frame = 1; frame <= 20 && ended < 0; ++frame) {
        f.Frames(1);
        if (f.host->log.size() == 2) {
            ended = frame;
        }
    }
    EXPECT_EQ(ended, c.framesUntilEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineTimeScale,
                         testing::Values(ScaleCase{1.0f, 0.1, 5},   // exactly five frames of 0.02 s
                                         ScaleCase{1.0f, 0.0, 1},   // a zero wait ends in the next frame
                                         ScaleCase{1.0f, 0.101, 6}, // a hair more takes another frame
                                         ScaleCase{0.5f, 0.1, 10}, ScaleCase{0.0f, 0.1, -1}), // paused: never
                         [](const auto& tested) {
                             // The formatted text has spaces and dots, which gtest does not accept
                             // in a test name, so it goes through TestName.
                             return testing_support::TestName(
                                 fmt::format("scale {} wait {}", tested.param.timeScale, tested.param.wait));
                         });

TEST(Routines, RealTimeWaitsIgnoreTheTimeScale) {
    Fixture f;
    f.world.GetTime().SetTimeScale(0.0f);
    f.host->StartRoutine(f.host->Real(0.1));
    // Four frames make 0.08 s of real time, too little for 0.1 s; the fifth ends the wait at frame
    // 6.
    f.Frames(4);
    EXPECT_EQ(f.host->log.size(), 1u);
    f.Frames(1);
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"begin@1", "end@6"}));
}

TEST(Routines, DeactivationStopsAndDestroysTheFrame) {
    Fixture f;
    bool destroyed = false;
    f.host->StartRoutine(f.host->Tracked(&destroyed));
    EXPECT_EQ(f.world.Routines().RunningCount(), 1u);
    f.host->GetObject().SetActive(false);
    // No frame runs in between: switching the object off destroys the routine at once.
    EXPECT_TRUE(destroyed) << "the routine's locals are destroyed with it";
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
    f.host->GetObject().SetActive(true);
    f.Frames(3);
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u) << "reactivation does not resume a stopped routine";
}

TEST(Routines, DestructionStopsTheRoutinesOfTheObject) {
    Fixture f;
    bool destroyed = false;
    f.host->StartRoutine(f.host->Tracked(&destroyed));
    f.world.Destroy(f.host->GetObject());
    // The routine is checked only after the next frame has run.
    f.Frames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routines, StopByHandleAndStoppingAnEndedRoutineIsHarmless) {
    Fixture f;
    bool destroyed = false;
    RoutineHandle handle = f.host->StartRoutine(f.host->Tracked(&destroyed));
    EXPECT_TRUE(f.world.Routines().IsRunning(handle));
    f.host->StopRoutine(handle);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(f.world.Routines().IsRunning(handle));
    // The slot is reused; the old handle must not stop the new routine.
    bool second = false;
    RoutineHandle next = f.host->StartRoutine(f.host->Tracked(&second));
    f.host->StopRoutine(handle);
    EXPECT_TRUE(f.world.Routines().IsRunning(next));
    EXPECT_FALSE(second);
}

TEST(Routines, RoutineStoppingItselfEndsAfterItsCurrentStep) {
    Fixture f;
    RoutineHandle handle;
    // The first step runs before the assignment, the second in frame 2, when the handle is set.
    // The stop lets that step finish but prevents a third one.
    handle = f.host->StartRoutine(f.host->StopsItself(&handle));
    f.Frames(3);
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"first@1", "still finishes its step@2"}));
    EXPECT_EQ(f.world.Routines().RunningCount(), 0u);
}

TEST(Routines, WaitingForAnotherRoutinesEnd) {
    Fixture f;
    f.host->StartRoutine(f.host->Outer());
    f.Frames(4);
    // The inner routine ends at frame 3 (two 0.02 s frames); the outer resumes in the same pass.
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"outer@1", "begin@1", "end@3", "after@3"}));
}

TEST(Routines, AnEscapingExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Fixture f;
    engine::LogCapture capture;
    // Started before the healthy routine, so the exception in frame 2 comes first and must not
    // keep the other from its three ticks.
    f.host->StartRoutine(f.host->Failing());
    f.host->StartRoutine(f.host->Frames());
    f.Frames(1);
    EXPECT_TRUE(capture.ContainsError("Routine on 'host' failed: boom"));
    f.Frames(2);
    EXPECT_EQ(std::count_if(f.host->log.begin(), f.host->log.end(),
                            [](const std::string& line) { return line.starts_with("tick"); }),
              3);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    Fixture f;
    f.host->GetObject().SetActive(false);
    engine::LogCapture capture;
    // The refused routine gives an empty handle, and the empty log shows that not even its first
    // step ran.
    EXPECT_TRUE(f.host->StartRoutine(f.host->Frames()).IsNone());
    EXPECT_TRUE(capture.ContainsError("inactive"));
    EXPECT_TRUE(f.host->log.empty());
}

TEST(Routines, AWaitBegunThisFrameEndsInALaterFrameEvenWhenItIsZero) {
    // A routine started in an update waits no time at all, again and again: each wait must still
    // take a frame, or the routine point would resume it for ever within one frame.
    class Looper : public Component {
    public:
        std::vector<uint64_t> frames;
        uint64_t startFrame = 0;
        Routine Loop() {
            for (int i = 0; i < 4; ++i) {
                co_await WaitForSeconds{0.0};
                frames.push_back(GetWorld().GetTime().FrameCount());
            }
        }
        void Update() override {
            // Zero means not started yet, so the routine is started only once.
            if (startFrame == 0) {
                startFrame = GetWorld().GetTime().FrameCount();
                StartRoutine(Loop());
            }
        }
    };
    World world;
    auto& looper = world.CreateObject("looper").AddComponent<Looper>();
    for (int i = 0; i < 6; ++i) {
        world.RunFrame(kFrame);
    }
    const uint64_t s = looper.startFrame;
    // Four waits of zero take exactly four frames, one each, after the frame that started the
    // routine.
    EXPECT_EQ(looper.frames, (std::vector<uint64_t>{s + 1, s + 2, s + 3, s + 4}));
}

TEST(Routines, SameWakeTimeResumesInStartOrder) {
    Fixture f;
    // Started first but due last: 0.06 s is three frames, so it ends at frame 4, after the two
    // that wait 0.04 s.
    f.host->StartRoutine(f.host->Named("c", 0.06));
    f.host->StartRoutine(f.host->Named("a", 0.04));
    f.host->StartRoutine(f.host->Named("b", 0.04));
    f.Frames(3);
    EXPECT_EQ(f.host->log, (std::vector<std::string>{"a@3", "b@3", "c@4"}));
}

} // namespace
