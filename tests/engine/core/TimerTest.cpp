/*
 * Checks the one timer each component can have: when it runs, what cancels it and how it stays
 * ordered against others. Waiters write their timer and update steps to a shared log, and the
 * tests advance the world in frames of a quarter second and count or compare the entries. Most
 * cases go through SetTimer on the component; one uses the world's timer queue directly to get
 * hold of timer ids.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::World;

// Logs its timer steps and per-frame steps; rearm re-arms it from its own timer step.
class Waiter : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Negative means the timer is not armed again; zero is a real delay.
    double rearm = -1.0;

    void OnTimer() override {
        log->push_back(tag + ":timer");
        if (rearm >= 0.0) {
            SetTimer(rearm);
        }
    }
    void Update() override { log->push_back(tag + ":update"); }
};

// The log is set right after creation, before any frame can run a step that writes to it.
Waiter& AddWaiter(World& world, std::vector<std::string>& log, std::string tag) {
    auto& waiter = world.CreateObject(tag).AddComponent<Waiter>();
    waiter.log = &log;
    // Moved last, since the object's name above still needed the text.
    waiter.tag = std::move(tag);
    return waiter;
}

// A frame time a binary fraction holds exactly, so game times add up without rounding.
constexpr float kFrame = 0.25f;

long TimerSteps(const std::vector<std::string>& log, const std::string& tag) {
    return std::count(log.begin(), log.end(), tag + ":timer");
}

TEST(Timer, RunsOnceWhenItsGameTimeHasPassedBeforeThePerFrameSteps) {
    std::vector<std::string> log;
    World world;
    auto& late = AddWaiter(world, log, "late");
    auto& early = AddWaiter(world, log, "early");
    auto& tie = AddWaiter(world, log, "tie");
    world.RunFrame(kFrame);
    log.clear();
    // Armed between frames: counted from this frame's start, like a countdown of frame times.
    late.SetTimer(0.75);
    // 0.5 s is two frames, so the first frame must pass without a timer step and the second must
    // run it.
    early.SetTimer(0.5);
    tie.SetTimer(0.5);
    EXPECT_EQ(*early.TimerLeft(), 0.5);
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "early"), 0);
    log.clear();
    world.RunFrame(kFrame);
    // Due together: in the order they were armed, and before every per-frame step.
    EXPECT_EQ(log, (std::vector<std::string>{"early:timer", "tie:timer", "late:update", "early:update",
                                             "tie:update"}));
    EXPECT_FALSE(early.TimerLeft()) << "a timer that ran is no longer pending";
    world.RunFrame(kFrame);
    // The late timer ran in the frame before, its third, so this extra frame would show a repeat.
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "late"), 1);
    EXPECT_EQ(TimerSteps(log, "early"), 1) << "once only";
}

TEST(Timer, DeactivationCancelsAndArmingAgainReplaces) {
    std::vector<std::string> log;
    World world;
    auto& gone = AddWaiter(world, log, "gone");
    auto& moved = AddWaiter(world, log, "moved");
    auto& disabled = AddWaiter(world, log, "disabled");
    gone.SetTimer(0.25);
    moved.SetTimer(0.25);
    // Two frames make 0.5 s, past the first delay of 0.25 s but short of 0.75 s. The later two
    // frames then show exactly one run.
    moved.SetTimer(0.75);
    disabled.SetTimer(0.25);
    gone.GetObject().SetActive(false);
    disabled.SetEnabled(false);
    // Switched back on before any frame runs, so a timer that was merely held back would still
    // show up.
    gone.GetObject().SetActive(true);
    disabled.SetEnabled(true);
    for (int frame = 0; frame < 2; ++frame) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(TimerSteps(log, "gone"), 0);
    EXPECT_EQ(TimerSteps(log, "disabled"), 0);
    EXPECT_EQ(TimerSteps(log, "moved"), 0) << "the second arming replaced the first";
    for (int frame = 0; frame < 2; ++frame) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(TimerSteps(log, "moved"), 1);

    gone.GetObject().SetActive(false);
    // Set while inactive, so activating the object afterwards has nothing to run.
    gone.SetTimer(0.25);
    gone.GetObject().SetActive(true);
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "gone"), 0) << "an inactive component arms nothing";
}

TEST(Timer, AZeroDelayFromATimerStepWaitsForTheNextFrameAndPausedTimeHoldsIt) {
    std::vector<std::string> log;
    World world;
    auto& again = AddWaiter(world, log, "again");
    again.rearm = 0.0;
    again.SetTimer(0.0);
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "again"), 1) << "re-armed at once, it still waits for the next pass";
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "again"), 2);

    // One timer is still pending from the last step; the next frame runs it, and it does not arm
    // another.
    again.rearm = -1.0;
    world.RunFrame(kFrame);
    auto& paused = AddWaiter(world, log, "paused");
    paused.SetTimer(0.25);
    world.GetTime().SetTimeScale(0.0f);
    // At scale zero the frame adds no game time, so the full 0.25 s is still left for the frame
    // after it.
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "paused"), 0) << "game time stands still";
    world.GetTime().SetTimeScale(1.0f);
    world.RunFrame(kFrame);
    EXPECT_EQ(TimerSteps(log, "paused"), 1);
}

TEST(Timer, TeardownCancelsAPendingTimer) {
    std::vector<std::string> log;
    World world;
    auto& doomed = AddWaiter(world, log, "doomed");
    // A second timer with the same delay shows that destroying one object leaves its neighbour's
    // timer alone.
    AddWaiter(world, log, "other").SetTimer(0.5);
    doomed.SetTimer(0.5);
    world.Destroy(doomed.GetObject());
    for (int frame = 0; frame < 4; ++frame) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(TimerSteps(log, "doomed"), 0);
    EXPECT_EQ(TimerSteps(log, "other"), 1);
}

TEST(Timer, AnIdKeptAfterItsTimerRanOrWasCancelledIsHarmless) {
    std::vector<std::string> log;
    World world;
    auto& ran = AddWaiter(world, log, "ran");
    auto& cancelled = AddWaiter(world, log, "cancelled");
    engine::TimerQueue& timers = world.Timers();
    // Armed through the queue rather than SetTimer, because the test needs the ids to use them
    // again later.
    const engine::TimerId ranId = timers.Arm(ran, 0.0);
    const engine::TimerId cancelledId = timers.Arm(cancelled, 0.5);
    timers.Cancel(cancelledId);
    world.RunFrame(kFrame);
    ASSERT_EQ(TimerSteps(log, "ran"), 1);

    // Both places are free and the next timers take them.
    auto& first = AddWaiter(world, log, "first");
    auto& second = AddWaiter(world, log, "second");
    first.SetTimer(0.25);
    second.SetTimer(0.25);
    // The cancelled id comes twice, so it is cancelled again even after it has already been found
    // stale.
    for (const engine::TimerId stale : {ranId, cancelledId, cancelledId}) {
        EXPECT_FALSE(timers.Left(stale));
        timers.Cancel(stale);
    }
    // A place freed twice would be handed to two timers at once.
    auto& third = AddWaiter(world, log, "third");
    third.SetTimer(0.25);
    EXPECT_TRUE(first.TimerLeft());
    EXPECT_TRUE(second.TimerLeft());
    // All three delays are one frame long, so each timer must run here exactly once.
    world.RunFrame(kFrame);
    for (const char* tag : {"first", "second", "third"}) {
        EXPECT_EQ(TimerSteps(log, tag), 1) << tag;
    }
    EXPECT_EQ(TimerSteps(log, "ran"), 1);
    EXPECT_EQ(TimerSteps(log, "cancelled"), 0);
}

TEST(Timer, TimersArmedInAndOutOfDueOrderRunByDueTimeThenArmingOrder) {
    std::vector<std::string> log;
    World world;
    // Later, sooner, equal and cancelled delays, mixed.
    struct Arming {
        const char* tag;
        double delay;
    };
    const std::vector<Arming> armings = {{"a", 1.0},  {"b", 0.5},  {"c", 1.0},  {"d", 0.75}, {"e", 0.5},
                                         {"f", 1.25}, {"g", 0.25}, {"h", 1.25}, {"x", 0.5},  {"i", 1.5}};
    std::vector<Waiter*> waiters;
    for (const Arming& arming : armings) {
        waiters.push_back(&AddWaiter(world, log, arming.tag));
    }
    // Lets the first frame pass and clears its updates, so that frame 0 below is the first one
    // after arming.
    world.RunFrame(kFrame);
    log.clear();
    for (size_t i = 0; i < armings.size(); ++i) {
        waiters[i]->SetTimer(armings[i].delay);
    }
    // Index 8 is "x", due together with "b" and "e"; it must be missing from the result.
    waiters[8]->CancelTimer();
    std::vector<std::string> ran;
    // Frame n ends (n + 1) * 0.25 s after arming, so the delay of 1.5 s is due in frame 5. The two
    // frames after that would show a timer running late or twice.
    for (int frame = 0; frame < 8; ++frame) {
        world.RunFrame(kFrame);
        for (const std::string& entry : log) {
            if (entry.ends_with(":timer")) {
                // Turns "g:timer" into "g@0", the tag with the frame its timer ran in.
                ran.push_back(entry.substr(0, entry.find(':')) + "@" + std::to_string(frame));
            }
        }
        log.clear();
    }
    const std::vector<std::string> expected = {"g@0", "b@1", "e@1", "d@2", "a@3", "c@3", "f@4", "h@4", "i@5"};
    EXPECT_EQ(ran, expected);
}

} // namespace
