/*
 * Replays recorded input: BeginFrame selects a frame's recording and the next Poll delivers it
 * once, so BeginFrame must come first in each frame.
 */
#include "engine/input/ReplayInputSource.h"

namespace engine {

const InputRecording::Frame* ReplayInputSource::BeginFrame(uint64_t index) {
    const auto& frames = m_recording.frames;
    // m_next only moves forward: with frames 3 and 7 recorded, index 5 steps past 3 and returns
    // null, leaving 7 waiting.
    while (m_next < frames.size() && frames[m_next].index < index) {
        ++m_next;
    }
    m_current = m_next < frames.size() && frames[m_next].index == index ? &frames[m_next] : nullptr;
    return m_current;
}

void ReplayInputSource::Poll(std::vector<InputEvent>& events) {
    if (m_device != nullptr) {
        m_dropped.clear();
        m_device->Poll(m_dropped);
    }
    if (m_current != nullptr) {
        events.insert(events.end(), m_current->events.begin(), m_current->events.end());
        m_current = nullptr;
    }
}

void ReplayInputSource::ApplyCursor(bool visible, bool locked) {
    if (m_device != nullptr) {
        m_device->ApplyCursor(visible, locked);
    }
}

} // namespace engine
