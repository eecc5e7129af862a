/*
 * Tracks membership through the component's own m_stepIndex entry for this list: -1 is outside, -2
 * is waiting in m_joining, and zero or more is the place in m_members. That makes leaving a direct
 * write instead of a search, but the places must be renewed whenever members move, which Settle
 * does between walks.
 */
#include "engine/core/StepList.h"

#include "engine/core/Component.h"

#include <algorithm>
#include <cassert>

namespace engine {

void StepList::Add(Component& component) {
    int32_t& slot = component.m_stepIndex[m_index];
    assert(slot == -1);
    if (m_walking > 0) {
        slot = -2; // joining
        m_joining.push_back(&component);
        return;
    }
    slot = static_cast<int32_t>(m_members.size());
    m_members.push_back(&component);
}

void StepList::Remove(Component& component) {
    int32_t& slot = component.m_stepIndex[m_index];
    if (slot == -1) {
        return;
    }
    if (slot == -2) {
        // A waiting joiner has no place in m_members yet, so it leaves no blank.
        m_joining.erase(std::find(m_joining.begin(), m_joining.end(), &component));
    } else {
        // Blank the place; the list is compacted before or after the next walk, keeping the order.
        m_members[static_cast<size_t>(slot)] = nullptr;
        ++m_blanks;
    }
    slot = -1;
}

void StepList::Prefetch(size_t index) const {
    constexpr size_t kLine = 64;
    constexpr size_t kMaxLines = 16;
    if (index + kPrefetchAhead < m_members.size()) {
        __builtin_prefetch(m_members[index + kPrefetchAhead]);
    }
    // The member four places ahead was itself fetched four rounds ago, so reading its m_object
    // should rarely stall.
    if (index + kPrefetchAhead / 2 < m_members.size()) {
        if (const Component* ahead = m_members[index + kPrefetchAhead / 2]) {
            const auto* from = reinterpret_cast<const char*>(ahead->m_object);
            const auto* to = reinterpret_cast<const char*>(ahead);
            // Fetches only when the component lies at most 1024 bytes after its object; a
            // component placed elsewhere would make this pull in unrelated memory.
            if (from < to && static_cast<size_t>(to - from) <= kLine * kMaxLines) {
                for (const char* line = from; line < to; line += kLine) {
                    __builtin_prefetch(line);
                }
            }
        }
    }
}

void StepList::Settle() {
    // With 100 places, 24 blanks stay and 25 trigger the compaction.
    if (m_blanks > 0 && m_blanks * 4 >= m_members.size()) {
        std::erase(m_members, nullptr);
        m_blanks = 0;
        for (size_t i = 0; i < m_members.size(); ++i) {
            m_members[i]->m_stepIndex[m_index] = static_cast<int32_t>(i);
        }
    }
    // Joiners go in after the compaction, so the places they get here are already final.
    for (Component* joiner : m_joining) {
        joiner->m_stepIndex[m_index] = static_cast<int32_t>(m_members.size());
        m_members.push_back(joiner);
    }
    m_joining.clear();
}

} // namespace engine
