#include "engine/input/InputBounds.h"

#include <algorithm>

namespace engine {

bool OpenTouches::Admit(const InputEvent& touch) {
    const bool ends = touch.phase == InputEvent::Phase::Ended;
    const auto open = std::find_if(m_touches.begin(), m_touches.end(),
                                   [&](const Open& entry) { return entry.id == touch.id; });
    if (open != m_touches.end()) {
        // A touch that ended and moves again in the same frame goes on.
        open->ended = ends;
        return true;
    }
    if (ends) {
        return true; // the end of a touch that began before anyone looked: it opens nothing
    }
    if (m_touches.size() >= kMaxTouches) {
        return false;
    }
    m_touches.push_back({touch.id, false});
    return true;
}

void OpenTouches::NewFrame() {
    std::erase_if(m_touches, [](const Open& entry) { return entry.ended; });
}

} // namespace engine
