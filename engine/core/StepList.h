#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that take part in one step (per-frame, after-all-updates or physics), in the order
// they joined. Leaving blanks the member's place and the list is compacted around walks once the blanks
// are many, so leaving is cheap even for thousands of pooled shots; joining during a walk waits until the
// walk ends, so each walk sees the members it started with, minus those that left.
class StepList {
public:
    explicit StepList(int index) : m_index(index) {}

    void Add(Component& component);
    void Remove(Component& component);

    template <class Fn> void ForEach(Fn&& fn) {
        if (m_walking == 0) {
            Settle();
        }
        ++m_walking;
        const size_t count = m_members.size();
        for (size_t i = 0; i < count; ++i) {
            Prefetch(i);
            if (Component* member = m_members[i]) {
                fn(*member);
            }
        }
        --m_walking;
        if (m_walking == 0) {
            Settle();
        }
    }

    size_t Size() const { return m_members.size() - m_blanks; }

private:
    static constexpr size_t kPrefetchAhead = 8;

    // Thousands of members (pooled shots) make a walk wait on memory at each one: fetch a member a
    // few places ahead, and for one nearer, whose own pointer is at hand by now, the memory from its
    // object to it, where the object's earlier components sit (see ObjectArena).
    void Prefetch(size_t index) const;

    // Merges the joiners, and closes the blanks once they are a quarter of the list: compacting
    // renumbers every member, too much to do each time a few pooled shots leave.
    void Settle();

    int m_index;
    int m_walking = 0;
    size_t m_blanks = 0;
    std::vector<Component*> m_members;
    std::vector<Component*> m_joining;
};

} // namespace engine
