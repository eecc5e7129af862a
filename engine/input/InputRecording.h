#pragma once

#include "engine/data/Json.h"
#include "engine/input/InputEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A run's input as the input system received it from its sources, for replays: the version and seed
// of the run, the scene it started in, whether it started in hard mode, and for each frame that had any, its
// events, its frame time when that was not the fixed one and the screen size when it changed. Frames not
// listed had no events, the fixed frame time and the screen size before them. Stored as JSON lines (README:
// "Replays"):
//   {"replay": 1, "version": "0.1.0", "seed": 3, "scene": "Dream_0", "frameTime": 0.016666668,
//    "hard": true}
//   {"frame": 0, "screen": [1280, 720], "events": [{"kind": "GamepadAdded", "id": 2147418113}]}
//   {"frame": 57, "dt": 0.0171, "events": [{"kind": "Key", "code": 26, "down": true}]}
//   {"end": 6000}
// The end line is missing when the recorded run was killed.
struct InputRecording {
    static constexpr int kFormat = 1;
    // What a replay may hold, so that no file can make it run for ever or fill the memory: a day at
    // 120 frames a second, and a file of about an hour of window play with both sticks moving every
    // frame (some 150 MB an hour at 120 frames a second; read, the events of a file take up to three
    // and a half times its size in memory)...
    static constexpr uint64_t kMaxFrames = 24ull * 60 * 60 * 120;
    static constexpr size_t kMaxFileSize = 128 * 1024 * 1024;
    // ...whose lines each hold one frame: room for its most events (InputBounds.h) of the longest kind.
    static constexpr size_t kMaxLineLength = 16 * 1024 * 1024;

    struct Header {
        std::string version;
        uint32_t seed = 0;
        std::optional<std::string> scene;
        float frameTime = 0.0f;
        // Written only when true.
        bool hard = false;
        // A run recorded by the game itself from the start of a stage: the state the stage started
        // from (read by the game, which checks it); none for a run recorded from the program's start.
        std::optional<Json> run{};
    };
    struct Frame {
        uint64_t index = 0;
        std::optional<float> frameTime;
        std::optional<std::array<int, 2>> screen;
        std::vector<InputEvent> events;
    };

    Header header;
    std::vector<Frame> frames; // in increasing order of index
    std::optional<uint64_t> length;

    // The number of frames a replay runs: the recorded length, or up to the last recorded frame.
    uint64_t FramesToReplay() const;

    // Reads a recording, never blocking (a FIFO or a device is refused); throws DataError naming the
    // file, the line and what is wrong with it, also when it goes past the bounds above, has more
    // events in a frame or more touches at once than the input system takes in.
    static InputRecording Read(const std::filesystem::path& file);

    // The lines as they are written: the header, a frame, the end line after this many frames.
    static Json HeaderToJson(const Header& header);
    static Json FrameToJson(const Frame& frame);
    static Json EndToJson(uint64_t frames);
    static Json EventToJson(const InputEvent& event);
};

} // namespace engine
