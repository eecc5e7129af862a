/*
 * Runs coroutines between frames. Start takes over a frame and runs its first step; a co_await
 * then files the routine's handle in a timer heap or the condition list, and RunDue passes the
 * handles that are due to Resume. The entry table alone owns the frames, so a wait whose routine
 * has ended just fails its lookup. New waits are timed and stamped from the last SetClock, so the
 * clock must be kept current.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <cassert>

namespace engine {

namespace {
// Absorbs the rounding of summed frame times, so a 1 s wait at 0.02 s frames ends after 50 frames.
constexpr double kWakeTolerance = 1e-6;

RoutineScheduler& SchedulerOf(Routine::Handle routine) {
    assert(routine.promise().scheduler != nullptr);
    return *routine.promise().scheduler;
}
} // namespace

void WaitForSeconds::await_suspend(Routine::Handle routine) const {
    SchedulerOf(routine).WaitGameTime(routine, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const {
    SchedulerOf(routine).WaitRealTime(routine, seconds);
}

void NextFrame::await_suspend(Routine::Handle routine) const {
    SchedulerOf(routine).WaitCondition(routine, [] { return true; });
}

void WaitUntil::await_suspend(Routine::Handle routine) const {
    SchedulerOf(routine).WaitCondition(routine, condition);
}

void WaitForRoutine::await_suspend(Routine::Handle waiting) const {
    RoutineScheduler& scheduler = SchedulerOf(waiting);
    scheduler.WaitCondition(waiting, [&scheduler, target = routine] { return !scheduler.IsRunning(target); });
}

RoutineScheduler::~RoutineScheduler() {
    m_entries.ForEach([](Entry& entry) {
        if (entry.frame) {
            entry.frame.destroy();
        }
    });
}

RoutineHandle RoutineScheduler::Start(Routine routine, SceneObject& owner) {
    Entry entry;
    entry.frame = routine.Release();
    entry.owner = owner.Id();
    const RoutineHandle handle = m_entries.Insert(entry);
    ++m_running;
    // The initial suspend holds the body back until Resume, so the promise can be filled in after
    // Insert has given the handle.
    entry.frame.promise().scheduler = this;
    entry.frame.promise().self = handle;
    // Listed before the first step, so that a step which deactivates its own owner has this
    // routine stopped too.
    m_byOwner[owner.Id().Encode()].push_back(handle);
    // With an inactive owner this ends the routine before its first step, and the handle returned
    // is already stale.
    Resume(handle);
    return handle;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) {
    Entry* entry = m_entries.Find(handle);
    return entry != nullptr && entry->frame ? entry : nullptr;
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    // Taken out first: stopping runs the routines' destructors, which may start routines elsewhere.
    auto owned = m_byOwner.extract(owner.Encode());
    if (owned.empty()) {
        return;
    }
    for (RoutineHandle handle : owned.mapped()) {
        Stop(handle);
    }
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

// A routine told to stop during its own step counts as ended at once, though its frame lives until
// that step suspends.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle);
    return entry != nullptr && !entry->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr) {
        return;
    }
    if (entry->resuming) {
        // A routine cannot destroy its own running frame; it ends when this step suspends.
        entry->stopRequested = true;
        return;
    }
    Finish(handle);
}

void RoutineScheduler::Finish(RoutineHandle handle) {
    Find(handle)->frame.destroy();
    m_entries.Erase(handle);
    --m_running;
}

void RoutineScheduler::Resume(RoutineHandle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || entry->stopRequested) {
        return;
    }
    SceneObject* owner = ObjectTable::Resolve(entry->owner);
    // An inactive owner ends the routine rather than pausing it; reactivation does not bring it
    // back.
    if (owner == nullptr || !owner->IsActiveInHierarchy()) {
        Finish(handle);
        return;
    }
    entry->resuming = true;
    Routine::Handle frame = entry->frame;
    frame.resume();
    // The step may have started other routines and moved the entries; look the entry up again.
    Entry& after = *Find(handle);
    after.resuming = false;
    // The promise keeps the exception and the final suspend keeps the frame alive, so both can be
    // read here; Finish destroys them and must come last.
    if (frame.promise().error) {
        try {
            std::rethrow_exception(frame.promise().error);
        } catch (const std::exception& error) {
            Log::Error("Routine on '{}' failed: {}", owner->Name(), error.what());
        } catch (...) {
            Log::Error("Routine on '{}' failed with an unknown error", owner->Name());
        }
        Finish(handle);
    } else if (frame.done() || after.stopRequested) {
        Finish(handle);
    }
}

void RoutineScheduler::SetClock(double gameTime, double realTime, uint64_t frame) {
    m_gameTime = gameTime;
    m_realTime = realTime;
    m_frame = frame;
}

void RoutineScheduler::WaitGameTime(Routine::Handle routine, double seconds) {
    m_gameTimers.push({m_gameTime + seconds, m_order++, m_frame, routine.promise().self});
}

void RoutineScheduler::WaitRealTime(Routine::Handle routine, double seconds) {
    m_realTimers.push({m_realTime + seconds, m_order++, m_frame, routine.promise().self});
}

void RoutineScheduler::WaitCondition(Routine::Handle routine, std::function<bool()> condition) {
    m_conditions.push_back({m_frame, routine.promise().self, std::move(condition)});
}

// A WaitForSeconds{0} begun in frame 7 is due at once, but its stamp (7 >= 7) sets it aside until
// frame 8. Such waits go back only after the loop: pushed back inside it, they would come to the
// top again without end.
void RoutineScheduler::RunTimers(TimerHeap& heap, double now, uint64_t frame) {
    std::vector<TimedWait> later;
    while (!heap.empty() && heap.top().wake <= now + kWakeTolerance) {
        const TimedWait wait = heap.top();
        heap.pop();
        if (wait.frame >= frame) {
            later.push_back(wait); // began this frame: not before the next pass
            continue;
        }
        Resume(wait.routine);
    }
    for (const TimedWait& wait : later) {
        heap.push(wait);
    }
}

void RoutineScheduler::RunDue(double gameTime, double realTime, uint64_t frame) {
    SetClock(gameTime, realTime, frame);
    // Timers go before conditions, so a routine waiting for one that a timer ends here can resume
    // in the same pass.
    RunTimers(m_gameTimers, gameTime, frame);
    RunTimers(m_realTimers, realTime, frame);

    // Conditions added while this pass runs wait for the next one.
    std::vector<ConditionWait> pending = std::move(m_conditions);
    m_conditions.clear();
    std::vector<ConditionWait> kept;
    for (ConditionWait& wait : pending) {
        // Looked up before the condition is called, since a condition may refer to locals of a
        // frame that is gone.
        if (Find(wait.routine) == nullptr) {
            continue;
        }
        if (wait.frame < frame && wait.condition()) {
            Resume(wait.routine);
        } else {
            kept.push_back(std::move(wait));
        }
    }
    // Waits begun during this pass go behind the older ones, which keeps the checks in the order
    // the waits began.
    kept.insert(kept.end(), std::make_move_iterator(m_conditions.begin()),
                std::make_move_iterator(m_conditions.end()));
    m_conditions = std::move(kept);
}

} // namespace engine
