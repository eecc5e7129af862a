#pragma once

#include "common/JsonNode.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tools {

constexpr int kSampleRate = 44100;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// A value that moves from start to end over the length of a sound (equal ends mean constant).
struct Ramp {
    double start = 0.0;
    double end = 0.0;

    // progress runs 0..1; pitches and cut-offs move exponentially (evenly in musical terms), other
    // values linearly.
    double ExponentialAt(double progress) const;
    double LinearAt(double progress) const;
};

struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;

    // Level at time t (seconds) for a note held for gate seconds.
    double Level(double t, double gate) const;
};

struct Vibrato {
    double rate = 0.0;  // Hz
    double depth = 0.0; // semitones
};

struct Arpeggio {
    double rate = 0.0; // steps per second
    std::vector<double> semitones;
};

// How one oscillator sounds: everything about a voice except when it plays and for how long.
// Sound effect voices and music instruments share it.
struct Tone {
    Waveform wave = Waveform::Square;
    std::optional<Ramp> frequency; // Hz; noise without a frequency is white noise
    Ramp duty{0.5, 0.5};           // square waves only
    double volume = 1.0;
    Envelope envelope;
    std::optional<Ramp> lowpass;  // one-pole cut-off, Hz
    std::optional<Ramp> highpass; // one-pole cut-off, Hz
    Vibrato vibrato;
    Arpeggio arpeggio;
};

// The keys ParseTone reads, so that callers can list them next to their own in AllowKeys.
const std::vector<std::string_view>& ToneKeys();

// Reads the tone keys of node (the caller checks for unknown keys).
// requireFrequency: error out when a pitched wave has no "frequency".
Tone ParseTone(const JsonNode& node, bool requireFrequency);

// Renders a tone held for gate seconds and then released; the result lasts gate + release.
// frequency overrides the tone's own pitch (a music note). Sweeps run over the whole result.
// seed drives the noise generator.
std::vector<double> RenderTone(const Tone& tone, const std::optional<Ramp>& frequency, double gate,
                               std::uint64_t seed);

} // namespace tools
