#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

// Owns the frames of every running routine and resumes them at one point of the frame.
//
// A routine belongs to a scene object: before each resume the scheduler checks that the owner still
// exists and is active, and the world stops an object's routines when it is deactivated or destroyed
// (destroying the frames, so the locals' destructors run). Timed waits sit in min-heaps of absolute
// wake times ordered by (time, start of the wait), so routines due at the same moment resume in the
// order they began to wait. No wait ends in the frame it began, so a routine resumes at most once per
// pass and `while (true) co_await NextFrame{};` cannot spin.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Registers the routine and runs its first step at once.
    RoutineHandle Start(Routine routine, SceneObject& owner);
    void Stop(RoutineHandle handle);
    // Stops every routine the object started (it is being deactivated or torn down).
    void StopOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return m_running; }

    // The routine point: resumes every routine whose wait is over. gameTime is the scaled time since
    // start, realTime the unscaled one; frame is the current frame number.
    void RunDue(double gameTime, double realTime, uint64_t frame);

    // Clocks as of the last frame start, for waits that begin between passes.
    void SetClock(double gameTime, double realTime, uint64_t frame);

    // Used by the awaitables.
    void WaitGameTime(Routine::Handle routine, double seconds);
    void WaitRealTime(Routine::Handle routine, double seconds);
    void WaitCondition(Routine::Handle routine, std::function<bool()> condition);

private:
    struct Entry {
        Routine::Handle frame;
        ObjectId owner;
        bool resuming = false;
        bool stopRequested = false;
    };
    struct TimedWait {
        double wake;
        uint64_t order;
        uint64_t frame;
        RoutineHandle routine;
        bool operator>(const TimedWait& other) const {
            return wake != other.wake ? wake > other.wake : order > other.order;
        }
    };
    struct ConditionWait {
        uint64_t frame;
        RoutineHandle routine;
        std::function<bool()> condition;
    };
    using TimerHeap = std::priority_queue<TimedWait, std::vector<TimedWait>, std::greater<>>;

    Entry* Find(RoutineHandle handle);
    const Entry* Find(RoutineHandle handle) const;
    void Resume(RoutineHandle handle);
    void Finish(RoutineHandle handle);
    void RunTimers(TimerHeap& heap, double now, uint64_t frame);

    SlotTable<Entry, Routine> m_entries;
    // The routines each object started since it last stopped them, by encoded object id: kept here,
    // not on the objects, as most objects (tens of thousands of pooled shots) never start one.
    std::unordered_map<uint64_t, std::vector<RoutineHandle>> m_byOwner;
    size_t m_running = 0;
    TimerHeap m_gameTimers;
    TimerHeap m_realTimers;
    std::vector<ConditionWait> m_conditions;
    uint64_t m_order = 0;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    uint64_t m_frame = 0;
};

} // namespace engine
