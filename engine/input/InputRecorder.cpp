#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace engine {

InputRecorder::~InputRecorder() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool InputRecorder::Open(const std::filesystem::path& file, const InputRecording::Header& header,
                         std::string& error) {
    m_file = std::fopen(file.c_str(), "w");
    if (m_file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    m_fixedFrameTime = header.frameTime;
    WriteLine(InputRecording::HeaderToJson(header));
    return true;
}

void InputRecorder::Capture(std::span<const InputEvent> events) {
    m_events.insert(m_events.end(), events.begin(), events.end());
}

void InputRecorder::EndFrame(uint64_t index, float frameTime, int screenWidth, int screenHeight) {
    InputRecording::Frame frame;
    frame.index = index;
    if (frameTime != m_fixedFrameTime) {
        frame.frameTime = frameTime;
    }
    if (m_screen != std::array<int, 2>{screenWidth, screenHeight}) {
        m_screen = {screenWidth, screenHeight};
        frame.screen = m_screen;
    }
    frame.events = std::move(m_events);
    m_events.clear();
    if (frame.frameTime || frame.screen || !frame.events.empty()) {
        WriteLine(InputRecording::FrameToJson(frame));
    }
}

void InputRecorder::Finish(uint64_t frames) {
    WriteLine({{"end", frames}});
}

void InputRecorder::WriteLine(const Json& json) {
    if (m_file == nullptr) {
        return;
    }
    // Text that is not UTF-8 (which the input system never passes on) is written with U+FFFD in place
    // of its bad bytes rather than throwing and ending the recording without its end line.
    const std::string line = json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
}

} // namespace engine
