#pragma once

#include "audio/Tone.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One layer of a sound effect: a tone that starts at `start` seconds and lasts `duration` seconds,
// its release included.
struct EffectVoice {
    Tone tone;
    double start = 0.0;
    double duration = 0.0;
};

struct SoundEffect {
    std::string file;
    double peakDecibels = -3.0;
    std::vector<EffectVoice> voices;
};

// {"peak": -3, "voices": [{"wave": "square", "frequency": [880, 220], "duration": 0.2, ...}]}
SoundEffect ParseSoundEffect(std::string_view text, const std::string& file);

// Mixes the voices and normalises to the peak level. The name seeds the noise.
std::vector<std::int16_t> RenderSoundEffect(const SoundEffect& effect, std::string_view name);

} // namespace tools
