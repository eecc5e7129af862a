/*
 * Checks when a World calls the steps of its components: creation, activation and start, then the
 * fixed, update and late steps of a frame. Recorders append "tag:step" strings to one vector per
 * test, so the calls of several objects land in a single sequence. The tests drive the world by
 * hand through RunFrame, SetActive and SetEnabled, then compare the vector with the expected
 * sequence or count entries in it. Where the whole vector is compared, an extra or missing step
 * fails the test just as a swapped one does.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::World;

// Records every step it gets, prefixed with its name, into a shared list.
class Recorder : public Component {
public:
    // Keeps the address of the caller's vector, so that vector must live until the last step,
    // OnDestroy, has been logged.
    Recorder(std::vector<std::string>& log_, std::string tag_) : log(&log_), tag(std::move(tag_)) {}

    std::vector<std::string>* log;
    std::string tag;

    void OnCreate() override { Add("create"); }
    void OnEnable() override { Add("enable"); }
    void Start() override { Add("start"); }
    void Update() override { Add("update"); }
    void LateUpdate() override { Add("late"); }
    void FixedUpdate() override { Add("fixed"); }
    void OnDisable() override { Add("disable"); }
    void OnDestroy() override { Add("destroy"); }

private:
    // Builds entries such as "a:update"; the expected lists in the tests spell out this exact
    // form.
    void Add(const char* step) { log->push_back(tag + ":" + step); }
};

// On an active object the create and enable entries appear without a frame being run, so a test
// that wants to control activation creates its object inactive first.
Recorder& AddRecorder(engine::SceneObject& object, std::vector<std::string>& log, std::string tag) {
    return object.AddComponent<Recorder>(log, std::move(tag));
}

TEST(StepOrder, FrameRunsStepsInOrder) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    // The false creates the object inactive, which holds back its enable step until
    // SetActive(true) below.
    auto& object = world.CreateObject("a", nullptr, false);
    AddRecorder(object, log, "a");
    object.SetActive(true);
    // A frame of exactly one fixed step.
    world.RunFrame(0.02f);
    // The second frame shows which steps repeat: fixed, update and late do, while create, enable
    // and start stay at one entry.
    world.RunFrame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:fixed", "a:update",
                                             "a:late", "a:fixed", "a:update", "a:late"}));
}

// Fixed steps come from accumulated game time, not from the number of frames: a frame may run
// none, one or several, and the remainder is kept for later frames.
TEST(StepOrder, PhysicsStepsFollowScaledTime) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    auto& object = world.CreateObject("a");
    AddRecorder(object, log, "a");
    // Captures the log by reference, so each call counts afresh and the totals below are
    // cumulative.
    auto count = [&] { return std::count(log.begin(), log.end(), "a:fixed"); };

    world.RunFrame(0.05f); // 2 steps, 0.01 s carried over
    EXPECT_EQ(count(), 2);
    world.RunFrame(0.01f); // the carried time completes a third
    EXPECT_EQ(count(), 3);
    world.GetTime().SetTimeScale(0.0f);
    // At normal speed 0.1 s would be worth five steps of 0.02 s; scaled by 0 it adds nothing to
    // the accumulated time.
    world.RunFrame(0.1f);
    EXPECT_EQ(count(), 3) << "time scale 0 stops physics";
    // Scaled time reads exactly 0 during the pause while unscaled time still reports the real
    // frame length.
    EXPECT_EQ(world.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), 0.1f);
}

// Both recorders are attached before the tree becomes active, so one SetActive call covers parent
// and child. Finishing one object before moving to the next would log p:create, p:enable,
// c:create, c:enable instead and fail.
TEST(StepOrder, CreationStepsRunBeforeActivationStepsAcrossATree) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    auto& parent = world.CreateObject("p", nullptr, false);
    // The child is active by its own flag, but it stays inactive in the hierarchy until its parent
    // is switched on.
    auto& child = world.CreateObject("c", &parent);
    AddRecorder(parent, log, "p");
    AddRecorder(child, log, "c");
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:create", "c:create", "p:enable", "c:enable"}));
}

TEST(StepOrder, ReactivationRunsActivationButNotCreationOrStartAgain) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    auto& object = world.CreateObject("a");
    AddRecorder(object, log, "a");
    // A frame of zero length still runs start, update and late, but gathers no time for a fixed
    // step, which keeps "a:fixed" out of the expected list.
    world.RunFrame(0.0f);
    object.SetActive(false);
    object.SetActive(true);
    world.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late",
                                             "a:disable", "a:enable", "a:update", "a:late"}));
}

TEST(StepOrder, DeactivatedParentDeactivatesChildren) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    auto& parent = world.CreateObject("p");
    auto& child = world.CreateObject("c", &parent);
    AddRecorder(child, log, "c");
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    // Switching the parent off leaves the child's own flag alone; just the state derived from the
    // whole chain of parents changes.
    EXPECT_TRUE(child.IsActiveSelf());
    // The child was active on creation but not during a frame, so it has no start entry and this
    // frame adds nothing.
    world.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable", "c:disable"}));
}

TEST(StepOrder, ObjectCreatedDuringUpdateStartsNextFrameAndUpdatesAfterStart) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;

    class Spawner : public Component {
    public:
        // Filled in after AddComponent returns and before the first frame, because Update
        // dereferences it.
        std::vector<std::string>* log = nullptr;
        // Limits the spawning to the first frame; without it the second frame would log another
        // object's creation too.
        bool done = false;
        void Update() override {
            if (!done) {
                done = true;
                AddRecorder(GetWorld().CreateObject("b"), *log, "b");
            }
        }
    };
    world.CreateObject("a").AddComponent<Spawner>().log = &log;
    world.RunFrame(0.0f);
    // Create and enable ran inside the spawner's Update, yet the new object got neither start nor
    // late in that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"b:create", "b:enable"}));
    log.clear();
    world.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:start", "b:update", "b:late"}));
}

TEST(StepOrder, AComponentEnabledDuringTheUpdateWalkIsFirstUpdatedNextFrame) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;

    class Enabler : public Component {
    public:
        Component* target = nullptr;
        void Update() override {
            if (target != nullptr) {
                target->SetEnabled(true);
                // Cleared after use, so the target is enabled in one frame and later frames leave
                // it alone.
                target = nullptr;
            }
        }
    };
    auto& enabler = world.CreateObject("a").AddComponent<Enabler>();
    auto& late = AddRecorder(world.CreateObject("b"), log, "b");
    // Gets "b" past its start step, so that "b:start" can't turn up in the lists compared below.
    world.RunFrame(0.0f);
    late.SetEnabled(false);
    // Drops the first frame's entries together with the "b:disable" just logged.
    log.clear();

    enabler.target = &late; // "b" joins the update list while it is walked, behind "a"
    world.RunFrame(0.0f);
    // The update walk was already under way when "b" was enabled, so it is passed over there, but
    // the late walk begins afterwards and includes it.
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:late"}));
    log.clear();
    world.RunFrame(0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:update", "b:late"}));
}

TEST(StepOrder, DisabledComponentGetsNoSteps) {
    std::vector<std::string> log; // outlives the world, whose teardown still logs
    World world;
    auto& object = world.CreateObject("a");
    auto& recorder = AddRecorder(object, log, "a");
    world.RunFrame(0.0f);
    recorder.SetEnabled(false);
    // Long enough for one fixed step, so the absence of new entries covers fixed, update and late
    // alike.
    world.RunFrame(0.02f);
    recorder.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late",
                                             "a:disable", "a:enable"}));
}

} // namespace
