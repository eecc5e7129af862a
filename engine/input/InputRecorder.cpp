#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"

namespace engine {

Outcome InputRecorder::Open(const std::filesystem::path& file, const InputRecording::Header& header) {
    if (Outcome opened = m_file.Open(file); !opened) {
        return opened;
    }
    m_fixedFrameTime = header.frameTime;
    if (!m_file.Write(InputRecording::HeaderToJson(header).dump() + "\n")) {
        return m_file.Close();
    }
    return {};
}

void InputRecorder::Capture(std::span<const InputEvent> events) {
    m_events.insert(m_events.end(), events.begin(), events.end());
}

void InputRecorder::EndFrame(uint64_t index, float frameTime, int screenWidth, int screenHeight) {
    InputRecording::Frame frame;
    frame.index = index;
    // Stored only when it differs from the header's frame time, so a steady run needs no line for
    // it.
    if (frameTime != m_fixedFrameTime) {
        frame.frameTime = frameTime;
    }
    // Starts as 0 by 0, so the first frame with a real size records it; after that only changes
    // do.
    if (m_screen != std::array<int, 2>{screenWidth, screenHeight}) {
        m_screen = {screenWidth, screenHeight};
        frame.screen = m_screen;
    }
    frame.events = std::move(m_events);
    // A moved-from vector has unspecified contents, so it is emptied explicitly for the next
    // frame.
    m_events.clear();
    if (frame.frameTime || frame.screen || !frame.events.empty()) {
        WriteLine(InputRecording::FrameToJson(frame));
    }
}

Outcome InputRecorder::Finish(uint64_t frames) {
    WriteLine(InputRecording::EndToJson(frames));
    return m_file.Close();
}

void InputRecorder::WriteLine(const Json& json) {
    if (!m_file.IsOpen()) {
        return;
    }
    // Text that is not UTF-8 (which the input system never passes on) is written with U+FFFD in place
    // of its bad bytes rather than throwing and ending the recording without its end line.
    const bool failedBefore = m_file.Failure().has_value();
    if (!m_file.Write(json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n") && !failedBefore) {
        Log::Error("Cannot record to {}: {}; the recording stops here", m_file.Path().string(),
                   *m_file.Failure());
    }
}

} // namespace engine
