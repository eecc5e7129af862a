#pragma once

#include "audio/Tone.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct MusicNote {
    int step = 0;
    int length = 1;                  // steps held
    std::optional<double> frequency; // nothing: the instrument's own pitch ("x" in a pattern)
};

struct MusicChannel {
    std::string instrument;
    double volume = 1.0;
    int steps = 0; // length of the channel's sequence
    std::vector<MusicNote> notes;
};

struct MusicTrack {
    std::string file;
    double stepSeconds = 0.125;
    int steps = 0; // loop length
    double peakDecibels = -3.0;
    std::map<std::string, Tone, std::less<>> instruments;
    std::vector<MusicChannel> channels;

    double Seconds() const { return steps * stepSeconds; }
};

// A small step sequencer:
// {"tempo": 140, "stepsPerBeat": 4, "instruments": {"lead": {tone}},
//  "patterns": {"a": "C5 - E5 . | G5 - - ."},
//  "channels": [{"instrument": "lead", "volume": 0.5, "sequence": ["a*2", "b"]}]}
// One token per step: a note name starts a note, "x" plays the instrument's own pitch, "-" holds the
// note before, "." is silence; "|" only marks bars for the reader. Every channel must last equally long.
MusicTrack ParseMusicTrack(std::string_view text, const std::string& file);

// Renders exactly one loop. Each channel is monophonic: a new note cuts the tail of the one before,
// and tails running past the end of the loop continue at its start, so the loop joins without a seam.
std::vector<std::int16_t> RenderMusicTrack(const MusicTrack& track, std::string_view name);

} // namespace tools
