#pragma once

#include "engine/core/SlotTable.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Component;
class TimerQueue;

using TimerId = Handle<TimerQueue>;

// The components' timers: each is due at a game time and runs its component's timer step once. A
// lifetime kept as a timer costs nothing per frame, where a countdown would walk every pooled shot.
//
// Due times sit in a min-heap ordered by (due time, arming order), so timers due at the same moment run
// in the order they were armed. A cancelled timer's heap entry stays until its time comes and is then
// skipped: cancelling touches nothing but the timer's slot. A timer armed while timers run waits for
// the next pass, whatever its delay.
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
        Component* owner = nullptr;
        double due = 0.0;
    };
    struct Due {
        double due;
        uint64_t order;
        TimerId id;
        bool operator>(const Due& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    SlotTable<Timer, TimerQueue> m_timers;
    std::vector<Due> m_heap;
    uint64_t m_order = 0;
    double m_now = 0.0;
};

} // namespace engine
