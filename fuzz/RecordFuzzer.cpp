// The recorder and the replay reader together: whatever events reach the input system over a few
// frames (any bytes as text, any floats, more touches than it takes in), what it takes in is recorded,
// the recording is never refused, and it reads back event for event with its frame times.
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputSystem.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {
using engine::InputEvent;
using engine::InputRecording;
constexpr float kFixed = 1.0f / 60.0f;

// Any float, NaN and infinities included.
float AnyFloat(FuzzedDataProvider& data) {
    const auto bits = data.ConsumeIntegral<uint32_t>();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Delivers whatever events it is given, as a device would.
class Source final : public engine::InputSource {
public:
    void Poll(std::vector<InputEvent>& events) override {
        events.insert(events.end(), queued.begin(), queued.end());
        queued.clear();
    }
    std::vector<InputEvent> queued;
};

InputEvent AnyEvent(FuzzedDataProvider& data) {
    InputEvent event;
    event.kind = static_cast<InputEvent::Kind>(
        data.ConsumeIntegralInRange<int>(0, static_cast<int>(InputEvent::Kind::PointerPlaced)));
    event.code = data.ConsumeIntegral<int>();
    // Few ids, so that touches and pads meet again.
    event.id =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<int64_t>(0, 40) : data.ConsumeIntegral<int64_t>();
    event.down = data.ConsumeBool();
    event.value = AnyFloat(data);
    event.position = {AnyFloat(data), AnyFloat(data)};
    event.phase = static_cast<InputEvent::Phase>(data.ConsumeIntegralInRange<int>(0, 2));
    event.text = data.ConsumeRandomLengthString(48);
    return event;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const auto file = fuzzing::Fresh("run.replay", "");
    static engine::World world;
    Source device;
    engine::InputSystem input;
    input.AddSource(device);
    engine::InputRecorder recorder;
    if (!recorder.Open(file, {"1", data.ConsumeIntegral<uint32_t>(), std::nullopt, kFixed})) {
        __builtin_trap();
    }
    std::vector<InputEvent> taken;
    input.AddEventTap([&](std::span<const InputEvent> events) {
        recorder.Capture(events);
        taken.insert(taken.end(), events.begin(), events.end());
    });
    std::vector<float> frameTimes;
    const auto frames = data.ConsumeIntegralInRange<uint64_t>(1, 40);
    for (uint64_t frame = 0; frame < frames; ++frame) {
        for (auto count = data.ConsumeIntegralInRange<int>(0, 12); count > 0; --count) {
            device.queued.push_back(AnyEvent(data));
        }
        input.BeginFrame(world);
        // A frame lasts what a steady clock measures: zero or more, finite.
        const float frameTime = data.ConsumeBool() ? kFixed : data.ConsumeFloatingPointInRange(0.0f, 1.0f);
        frameTimes.push_back(frameTime);
        recorder.EndFrame(frame, frameTime, data.ConsumeIntegralInRange(1, 16384),
                          data.ConsumeIntegralInRange(1, 16384));
    }
    if (!recorder.Finish(frames)) {
        __builtin_trap();
    }

    const InputRecording read = InputRecording::Read(file); // a refusal escapes as a finding
    if (read.FramesToReplay() != frames) {
        __builtin_trap();
    }
    std::vector<InputEvent> replayed;
    for (const InputRecording::Frame& frame : read.frames) {
        replayed.insert(replayed.end(), frame.events.begin(), frame.events.end());
        if (frame.frameTime && *frame.frameTime != frameTimes[frame.index]) {
            __builtin_trap();
        }
    }
    if (replayed.size() != taken.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        if (InputRecording::EventToJson(replayed[i]) != InputRecording::EventToJson(taken[i])) {
            __builtin_trap();
        }
    }
    return 0;
}
