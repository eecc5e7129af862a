#pragma once

#include "engine/core/OutputFile.h"
#include "engine/input/InputRecording.h"

#include <optional>
#include <span>
#include <string>

namespace engine {

// Writes an InputRecording while the run goes: the header at once, then one line per frame that has
// something to record, each written out as the frame ends, so that a run that is killed leaves a
// recording of every frame it finished. A write that fails is said in the log once; the recording
// stops there and Finish reports the failure.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Opens (truncates) the file and writes the header; an error saying why when it cannot (see
    // OutputFile::Open).
    Outcome Open(const std::filesystem::path& file, const InputRecording::Header& header);

    // The events the input system received this frame, in order (its event tap).
    void Capture(std::span<const InputEvent> events);
    // Ends the frame: writes what it had that a replay needs.
    void EndFrame(uint64_t index, float frameTime, int screenWidth, int screenHeight);
    // Writes the end line (the run lasted this many frames) and closes the file; an error saying why
    // when a write failed.
    Outcome Finish(uint64_t frames);

private:
    void WriteLine(const Json& json);

    OutputFile m_file;
    float m_fixedFrameTime = 0.0f;
    std::array<int, 2> m_screen{};
    std::vector<InputEvent> m_events;
};

} // namespace engine
