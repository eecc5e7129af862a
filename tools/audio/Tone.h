#pragma once

#include "engine/data/Declarations.h"

#include <cstdint>
#include <optional>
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

// {"rate": Hz, "depth": semitones}
struct Vibrato {
    double rate = 0.0;  // Hz
    double depth = 0.0; // semitones

    static void Declare(engine::RecordFields<Vibrato>& fields);
};

// {"rate": steps per second, "semitones": [0, 4, 7]}, cycled.
struct Arpeggio {
    double rate = 0.0; // steps per second
    std::vector<double> semitones;

    static void Declare(engine::RecordFields<Arpeggio>& fields);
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

// Renders a tone held for gate seconds and then released; the result lasts gate + release.
// frequency overrides the tone's own pitch (a music note). Sweeps run over the whole result.
// seed drives the noise generator.
std::vector<double> RenderTone(const Tone& tone, const std::optional<Ramp>& frequency, double gate,
                               std::uint64_t seed);

} // namespace tools
