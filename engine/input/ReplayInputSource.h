#pragma once

#include "engine/input/InputEvent.h"
#include "engine/input/InputRecording.h"

#include <cstddef>

namespace engine {

// Plays an InputRecording back through the input system like any other source: each frame delivers
// the events recorded for it. The device source of a window (if any) is still polled, so that the
// window keeps answering, but what the player does is dropped.
class ReplayInputSource final : public InputSource {
public:
    ReplayInputSource(const InputRecording& recording, InputSource* device)
        : m_recording(recording), m_device(device) {}

    // Moves to the frame with this index (frames come in increasing order) and returns what was
    // recorded for it, or nothing.
    const InputRecording::Frame* BeginFrame(uint64_t index);

    void Poll(std::vector<InputEvent>& events) override;
    void ApplyCursor(bool visible, bool locked) override;

private:
    const InputRecording& m_recording;
    InputSource* m_device;
    size_t m_next = 0;
    const InputRecording::Frame* m_current = nullptr;
    std::vector<InputEvent> m_dropped;
};

} // namespace engine
