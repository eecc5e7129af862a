#pragma once

#include "engine/core/SlotTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Component;
class TimerQueue;

// Names a pending timer: its place in the queue plus one (zero means none) and the place's generation.
// A place bumps its generation when its timer runs or is cancelled, so an id kept past that cancels
// nothing and reads no time left, even once the place holds a newer timer.
using TimerId = Handle<TimerQueue>;

// The components' timers: each is due at a game time and runs its component's timer step once. A
// lifetime kept as a timer costs nothing per frame, where a countdown would walk every pooled shot.
//
// Due times are ordered by (due time, arming order), so timers due at the same moment run in the order
// they were armed. Most timers are lifetimes of one length, armed in time order: an entry due no sooner
// than the last one queued joins a plain queue in order, the others a min-heap, and the timer point
// takes the earlier of the two fronts, so the usual case costs neither a heap push nor a heap pop. A
// cancelled timer's entry stays until its time comes and is then skipped: cancelling touches nothing
// but the timer's place. A timer armed while timers run waits for
// the next pass, whatever its delay. Arming numbers are 32 bits and compared as a window, which holds
// while no timer waits longer than two billion later armings.
class TimerQueue {
public:
    // Due seconds after the last timer point (the time RunDue was last given).
    TimerId Arm(Component& owner, double seconds);
    void Cancel(TimerId id);
    std::optional<double> Left(TimerId id) const;

    // The timer point: runs, in order, the timer step of every timer due at now (game time).
    void RunDue(double now);

private:
    struct Timer {
        // None while the place is free.
        Component* owner = nullptr;
        double due = 0.0;
        uint32_t order = 0;
        uint32_t generation = 1;
    };
    // Sixteen bytes: tens of thousands of shots each have one.
    struct Due {
        double due;
        uint32_t order;
        uint32_t place;
        bool operator>(const Due& other) const {
            return due != other.due ? due > other.due : static_cast<int32_t>(order - other.order) > 0;
        }
    };

    // The entry due first, in the heap or the queue, or none.
    const Due* Next() const;
    void PopNext();

    // The pending timer the id names, or none.
    Timer* Find(TimerId id);
    const Timer* Find(TimerId id) const { return const_cast<TimerQueue*>(this)->Find(id); }
    void Free(uint32_t place);

    std::vector<Timer> m_timers;
    std::vector<uint32_t> m_free;
    std::vector<Due> m_heap;
    // Entries in due order from m_inOrderHead on; the places before it have run.
    std::vector<Due> m_inOrder;
    size_t m_inOrderHead = 0;
    uint32_t m_order = 0;
    double m_now = 0.0;
};

} // namespace engine
