/*
 * Splits each timer in two: the slot table knows whether it is still armed and for whom, the heap
 * knows when its turn comes. RunDue pops heap entries and runs only those whose id still resolves.
 */
#include "engine/core/TimerQueue.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <functional>

namespace engine {

TimerId TimerQueue::Arm(Component& owner, double seconds) {
    const double due = m_now + seconds;
    const TimerId id = m_timers.Insert({&owner, due});
    m_heap.push_back({due, m_order++, id});
    std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
    return id;
}

void TimerQueue::Cancel(TimerId id) {
    m_timers.Erase(id);
}

std::optional<double> TimerQueue::Left(TimerId id) const {
    const Timer* timer = m_timers.Find(id);
    if (timer == nullptr) {
        return std::nullopt;
    }
    // Zero or negative for a due timer still awaiting its turn in the current pass.
    return timer->due - m_now;
}

void TimerQueue::RunDue(double now) {
    m_now = now;
    // A timer armed by a step gets this order or a later one, so even a zero delay cannot keep the
    // loop going.
    const uint64_t armedBefore = m_order;
    while (!m_heap.empty() && m_heap.front().due <= now && m_heap.front().order < armedBefore) {
        const TimerId id = m_heap.front().id;
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
        m_heap.pop_back();
        const Timer* timer = m_timers.Find(id);
        if (timer == nullptr) {
            continue; // cancelled
        }
        Component& owner = *timer->owner;
        // Freed and cleared before the step, so OnTimer can arm the component's timer anew without
        // losing the new id.
        m_timers.Erase(id);
        owner.m_timer = {};
        owner.OnTimer();
    }
}

} // namespace engine
