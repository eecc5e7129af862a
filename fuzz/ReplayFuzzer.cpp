// A replay file (--replay): refused with the line at fault, or read into frames in increasing order.
#include "engine/input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzzing::Fresh("run.replay", fuzzing::AsText(data, size));
    fuzzing::LoadOrRefuse([&] {
        const auto recording = engine::InputRecording::Read(file);
        for (size_t i = 1; i < recording.frames.size(); ++i) {
            if (recording.frames[i].index <= recording.frames[i - 1].index) {
                __builtin_trap();
            }
        }
        if (recording.FramesToReplay() < recording.frames.size()) {
            __builtin_trap();
        }
    });
    return 0;
}
