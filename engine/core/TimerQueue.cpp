/*
 * Keeps one-shot timers for components and calls OnTimer on the owner when one falls due. Arm
 * stores the timer in a reusable slot and queues an entry in one of two places: a plain queue when
 * it sorts last, a heap otherwise. Next picks the earlier front of the two. Cancel only frees the
 * slot; RunDue discards the orphaned entry when it surfaces.
 */
#include "engine/core/TimerQueue.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <functional>

namespace engine {

TimerId TimerQueue::Arm(Component& owner, double seconds) {
    uint32_t place;
    if (!m_free.empty()) {
        place = m_free.back();
        m_free.pop_back();
    } else {
        place = static_cast<uint32_t>(m_timers.size());
        m_timers.emplace_back();
    }
    // Counted from the time last passed to RunDue, not from a clock read here.
    const double due = m_now + seconds;
    const uint32_t order = m_order++;
    Timer& timer = m_timers[place];
    timer.owner = &owner;
    timer.due = due;
    timer.order = order;
    const Due entry{due, order, place};
    // With the time at 10, delays of 2, 3 and 1 give 12 and 13, which are appended, and 11, which
    // goes to the heap.
    if (m_inOrderHead == m_inOrder.size() || !(m_inOrder.back() > entry)) {
        m_inOrder.push_back(entry);
    } else {
        m_heap.push_back(entry);
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
    }
    return {place + 1, timer.generation};
}

void TimerQueue::Cancel(TimerId id) {
    if (Find(id) != nullptr) {
        Free(id.slot - 1);
    }
}

std::optional<double> TimerQueue::Left(TimerId id) const {
    const Timer* timer = Find(id);
    if (timer == nullptr) {
        return std::nullopt;
    }
    return timer->due - m_now;
}

TimerQueue::Timer* TimerQueue::Find(TimerId id) {
    if (id.IsNone() || id.slot > m_timers.size()) {
        return nullptr;
    }
    Timer& timer = m_timers[id.slot - 1];
    return timer.owner != nullptr && timer.generation == id.generation ? &timer : nullptr;
}

void TimerQueue::Free(uint32_t place) {
    Timer& timer = m_timers[place];
    timer.owner = nullptr;
    // Makes handles to the old timer stale once the slot is reused.
    ++timer.generation;
    m_free.push_back(place);
}

const TimerQueue::Due* TimerQueue::Next() const {
    const Due* queued = m_inOrderHead < m_inOrder.size() ? &m_inOrder[m_inOrderHead] : nullptr;
    if (m_heap.empty()) {
        return queued;
    }
    return queued == nullptr || *queued > m_heap.front() ? &m_heap.front() : queued;
}

void TimerQueue::PopNext() {
    if (!m_heap.empty() && Next() == &m_heap.front()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>{});
        m_heap.pop_back();
        return;
    }
    ++m_inOrderHead;
    // The places that have run are dropped once they are half the queue, so each costs one move.
    if (m_inOrderHead == m_inOrder.size()) {
        m_inOrder.clear();
        m_inOrderHead = 0;
    } else if (m_inOrderHead * 2 >= m_inOrder.size()) {
        m_inOrder.erase(m_inOrder.begin(), m_inOrder.begin() + static_cast<std::ptrdiff_t>(m_inOrderHead));
        m_inOrderHead = 0;
    }
}

void TimerQueue::RunDue(double now) {
    m_now = now;
    const uint32_t armedBefore = m_order;
    // Timers armed by a callback wait for the next call, even with zero delay, so a re-arming
    // owner cannot loop forever. The signed difference survives wraparound of the counter: order
    // 0xFFFFFFFF against 2 gives -3, still earlier.
    for (const Due* next = Next();
         next != nullptr && next->due <= now && static_cast<int32_t>(next->order - armedBefore) < 0;
         next = Next()) {
        // Copied because PopNext invalidates the pointer.
        const Due due = *next;
        PopNext();
        Timer& timer = m_timers[due.place];
        // A cancelled timer's slot may already hold a newer one, which the order number tells
        // apart.
        if (timer.owner == nullptr || timer.order != due.order) {
            continue; // cancelled
        }
        Component& owner = *timer.owner;
        // Slot and handle are released before the callback, so OnTimer can arm again. The timer
        // reference must not be used after it, as Arm may reallocate the slots.
        Free(due.place);
        owner.m_timer = {};
        owner.OnTimer();
    }
}

} // namespace engine
