/*
 * Turns the JSON description of a voice into a Tone, and a Tone into mono samples between which
 * oscillator phase, held noise and filter memory carry over. parseTone checks ranges while
 * reading, and the rendering code leans on those checks, for instance on cut-offs above zero.
 * renderTone then makes one pass: pitch drives the oscillator, volume and envelope shape the
 * result, and the low-pass runs before the high-pass.
 */
#include "audio/Tone.h"

#include "audio/Note.h"
#include "common/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <stdexcept>

namespace dreamarena::tools {

namespace {

// Limits for frequencies and cut-offs given as plain numbers. A lower limit above zero keeps the
// ratio end / start in exponentialAt defined.
constexpr double minFrequency = 1.0;
constexpr double maxFrequency = 20000.0;

struct WaveformName {
    const char* name;
    Waveform wave;
};

// The error text in parseWaveform repeats these names by hand, so a new entry has to be added
// there too.
constexpr std::array waveformNames{
    WaveformName{"sine", Waveform::Sine},   WaveformName{"square", Waveform::Square},
    WaveformName{"saw", Waveform::Saw},     WaveformName{"triangle", Waveform::Triangle},
    WaveformName{"noise", Waveform::Noise},
};

Waveform parseWaveform(const JsonNode& node) {
    std::string name = node.string();
    for (const WaveformName& entry : waveformNames) {
        if (name == entry.name) {
            return entry.wave;
        }
    }
    node.fail(fmt::format("unknown oscillator \"{}\" (known: sine, square, saw, triangle, noise)", name));
}

// A frequency: Hz or a note name such as "C#5".
double parseFrequency(const JsonNode& node) {
    // Note names return from this branch, so the range below applies only to plain numbers.
    if (node.isString()) {
        auto frequency = noteFrequency(node.string());
        if (!frequency) {
            node.fail(fmt::format("\"{}\" is not a note name (like A4, C#5 or Eb3) or a number of Hz",
                                  node.string()));
        }
        return *frequency;
    }
    return node.number(minFrequency, maxFrequency);
}

// A constant value or [start, end].
template <typename ParseValue> Ramp parseRamp(const JsonNode& node, ParseValue parseValue) {
    // Each end goes through parseValue on its own, so a sweep may mix forms, as in ["A4", 220]. A
    // single value such as 440 becomes Ramp{440, 440}.
    if (node.isArray()) {
        auto items = node.elements();
        if (items.size() != 2) {
            node.fail(fmt::format("a sweep is [start, end], found {} values", items.size()));
        }
        return Ramp{parseValue(items[0]), parseValue(items[1])};
    }
    double value = parseValue(node);
    return Ramp{value, value};
}

// Keys left out keep the defaults of Envelope: {"attack": 0.1} still releases over 0.02 seconds.
Envelope parseEnvelope(const JsonNode& node) {
    node.allowKeys({"attack", "decay", "sustain", "release"});
    Envelope envelope;
    envelope.attack = node.optionalNumber("attack", envelope.attack, 0.0, 30.0);
    envelope.decay = node.optionalNumber("decay", envelope.decay, 0.0, 30.0);
    envelope.sustain = node.optionalNumber("sustain", envelope.sustain, 0.0, 1.0);
    envelope.release = node.optionalNumber("release", envelope.release, 0.0, 30.0);
    return envelope;
}

// Expects phase in [0, 1), which renderTone ensures by wrapping it. With a duty of 0.25 the square
// is 1.5 for a quarter of the period and -0.5 for the rest, which averages zero.
double oscillator(Waveform wave, double phase, double duty) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Waveform::Square:
        // Shifted so that every duty cycle averages zero: a narrow pulse would otherwise add a DC offset
        // that thumps when the sound starts and stops.
        return (phase < duty ? 1.0 : -1.0) - (2.0 * duty - 1.0);
    case Waveform::Saw:
        return 2.0 * phase - 1.0;
    case Waveform::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    // renderTone draws noise itself, because noise needs the random generator and a level held
    // between samples.
    case Waveform::Noise:
        break;
    }
    return 0.0;
}

// Coefficient of a one-pole low-pass filter for the given cut-off.
double onePoleCoefficient(double cutoff) {
    // The cap of 0.45 * 44100 = 19845 Hz holds the filter below half the sample rate. A cut-off of
    // 1000 Hz gives about 0.13, so the filter state moves 13% of the way to its input on each
    // sample.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * std::min(cutoff, sampleRate * 0.45) / sampleRate);
}

} // namespace

double Ramp::exponentialAt(double progress) const {
    // A geometric sweep needs two positive ends, so other ramps fall back to the linear one.
    // Halfway from 880 to 220 this gives 440, where linearAt gives 550.
    if (start == end || start <= 0.0 || end <= 0.0) {
        return linearAt(progress);
    }
    return start * std::pow(end / start, progress);
}

double Ramp::linearAt(double progress) const {
    return start + (end - start) * progress;
}

double Envelope::level(double t, double gate) const {
    // The level while the note is held. With an attack or decay of zero the matching branch is not
    // entered for times from 0 up, so neither division sees a zero.
    auto held = [this](double time) {
        if (time < attack) {
            return time / attack;
        }
        if (time < attack + decay) {
            return 1.0 - (1.0 - sustain) * (time - attack) / decay;
        }
        return sustain;
    };
    if (t < gate) {
        return held(t);
    }
    // Without a release the sound stops at the gate; returning here also avoids dividing by zero
    // below.
    if (release <= 0.0) {
        return 0.0;
    }
    // The release fades from the level reached at the gate, not from sustain, so a short note does
    // not jump. With an attack of 0.1 and a gate of 0.05 it starts at 0.5.
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / release);
}

// Has to match the keys parseTone reads: a key missing here is rejected by callers that pass this
// list to allowKeys. The list is built once, so the reference stays valid between calls.
const std::vector<std::string_view>& toneKeys() {
    static const std::vector<std::string_view> keys{"wave",    "frequency", "duty",    "volume",  "envelope",
                                                    "lowpass", "highpass",  "vibrato", "arpeggio"};
    return keys;
}

Tone parseTone(const JsonNode& node, bool requireFrequency) {
    Tone tone;
    tone.wave = parseWaveform(node["wave"]);
    // With requireFrequency false a pitched tone may come back without a frequency; renderTone
    // then has to be given one.
    if (auto frequency = node.find("frequency")) {
        tone.frequency = parseRamp(*frequency, parseFrequency);
    } else if (requireFrequency && tone.wave != Waveform::Noise) {
        node.fail(fmt::format("a {} voice needs a \"frequency\"", node["wave"].string()));
    }
    if (auto duty = node.find("duty")) {
        // Other waves ignore duty when rendering, so the setting is reported instead of silently
        // having no effect.
        if (tone.wave != Waveform::Square) {
            duty->fail("\"duty\" only applies to square waves");
        }
        tone.duty = parseRamp(*duty, [](const JsonNode& value) { return value.number(0.01, 0.99); });
    }
    tone.volume = node.optionalNumber("volume", 1.0, 0.0, 4.0);
    if (auto envelope = node.find("envelope")) {
        tone.envelope = parseEnvelope(*envelope);
    }
    // Cut-offs share parseFrequency with the pitch, so they accept note names and sweeps as well.
    if (auto lowpass = node.find("lowpass")) {
        tone.lowpass = parseRamp(*lowpass, parseFrequency);
    }
    if (auto highpass = node.find("highpass")) {
        tone.highpass = parseRamp(*highpass, parseFrequency);
    }
    if (auto vibrato = node.find("vibrato")) {
        vibrato->allowKeys({"rate", "depth"});
        // Both keys are required once "vibrato" is present. The rate must be above zero because
        // renderTone takes zero to mean no vibrato.
        tone.vibrato.rate = (*vibrato)["rate"].number(0.01, 100.0);
        tone.vibrato.depth = (*vibrato)["depth"].number(0.0, 24.0);
    }
    if (auto arpeggio = node.find("arpeggio")) {
        arpeggio->allowKeys({"rate", "semitones"});
        tone.arpeggio.rate = (*arpeggio)["rate"].number(0.1, 1000.0);
        for (const JsonNode& step : (*arpeggio)["semitones"].elements()) {
            tone.arpeggio.semitones.push_back(step.number(-48.0, 48.0));
        }
        // renderTone takes an empty list to mean no arpeggio, so an empty one in the source is an
        // error.
        if (tone.arpeggio.semitones.empty()) {
            (*arpeggio)["semitones"].fail("an arpeggio needs at least one step");
        }
    }
    return tone;
}

std::vector<double> renderTone(const Tone& tone, const std::optional<Ramp>& frequency, double gate,
                               std::uint64_t seed) {
    const double total = gate + tone.envelope.release;
    // A gate of 0.2 with a release of 0.02 gives 0.22 * 44100 = 9702 samples. The total must not
    // be negative, since it becomes an unsigned count.
    const auto count = static_cast<std::size_t>(std::llround(total * sampleRate));
    const std::optional<Ramp>& pitch = frequency ? frequency : tone.frequency;
    if (!pitch && tone.wave != Waveform::Noise) {
        throw std::invalid_argument("renderTone: only noise can play without a frequency");
    }
    std::vector<double> samples(count);
    Random random(seed);
    double phase = 0.0;
    // Gives pitched noise a level before its first period ends. The draw happens for every wave,
    // so removing it would also shift the white noise sequence.
    double heldNoise = random.signedUnit();
    double lowpassState = 0.0;
    double highpassState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Dividing by count - 1 lets the last sample reach exactly 1, the end of each sweep. A
        // single sample stays at 0 instead of dividing by zero.
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;

        double value = 0.0;
        if (pitch) {
            double hz = pitch->exponentialAt(progress);
            if (tone.vibrato.rate > 0.0) {
                // Twelve semitones double the frequency, so a depth of 12 swings between half and
                // twice the pitch.
                hz *= std::exp2(tone.vibrato.depth *
                                std::sin(2.0 * std::numbers::pi * tone.vibrato.rate * t) / 12.0);
            }
            if (!tone.arpeggio.semitones.empty()) {
                // The steps repeat in a cycle. At a rate of 20 with steps [0, 4, 7], t = 0.12
                // gives step 2 (7 semitones) and t = 0.16 gives 3 % 3, back to step 0.
                auto step = static_cast<std::size_t>(t * tone.arpeggio.rate) % tone.arpeggio.semitones.size();
                hz *= std::exp2(tone.arpeggio.semitones[step] / 12.0);
            }
            // Adding up the phase keeps the wave continuous while the pitch changes; computing it
            // from t and the current pitch would make it jump. The wrap has to be noted before
            // floor removes the whole periods.
            phase += hz / sampleRate;
            bool wrapped = phase >= 1.0;
            phase -= std::floor(phase);
            if (tone.wave == Waveform::Noise) {
                // Pitched noise: a new random level once per period, like the noise channel of old consoles.
                if (wrapped) {
                    heldNoise = random.signedUnit();
                }
                value = heldNoise;
            } else {
                value = oscillator(tone.wave, phase, tone.duty.linearAt(progress));
            }
        } else {
            value = random.signedUnit();
        }

        // The envelope comes before the filters, so they also smooth its edges.
        value *= tone.volume * tone.envelope.level(t, gate);
        if (tone.lowpass) {
            lowpassState +=
                onePoleCoefficient(tone.lowpass->exponentialAt(progress)) * (value - lowpassState);
            value = lowpassState;
        }
        // Keeps a low-passed copy of the signal and subtracts it, which leaves the part above the
        // cut-off. The coefficient is worked out per sample because the cut-off may sweep.
        if (tone.highpass) {
            highpassState +=
                onePoleCoefficient(tone.highpass->exponentialAt(progress)) * (value - highpassState);
            value -= highpassState;
        }
        samples[i] = value;
    }
    return samples;
}

} // namespace dreamarena::tools
