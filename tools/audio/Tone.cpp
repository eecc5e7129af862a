#include "audio/Tone.h"

#include "audio/Note.h"
#include "common/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>
#include <stdexcept>

namespace tools {

namespace {

constexpr double kMinFrequency = 1.0;
constexpr double kMaxFrequency = 20000.0;

struct WaveformName {
    const char* name;
    Waveform wave;
};

constexpr std::array kWaveformNames{
    WaveformName{"sine", Waveform::Sine},   WaveformName{"square", Waveform::Square},
    WaveformName{"saw", Waveform::Saw},     WaveformName{"triangle", Waveform::Triangle},
    WaveformName{"noise", Waveform::Noise},
};

Waveform ParseWaveform(const JsonNode& node) {
    std::string name = node.String();
    for (const WaveformName& entry : kWaveformNames) {
        if (name == entry.name) {
            return entry.wave;
        }
    }
    node.Fail(fmt::format("unknown oscillator \"{}\" (known: sine, square, saw, triangle, noise)", name));
}

// A frequency: Hz or a note name such as "C#5".
double ParseFrequency(const JsonNode& node) {
    if (node.IsString()) {
        auto frequency = NoteFrequency(node.String());
        if (!frequency) {
            node.Fail(fmt::format("\"{}\" is not a note name (like A4, C#5 or Eb3) or a number of Hz",
                                  node.String()));
        }
        return *frequency;
    }
    return node.Number(kMinFrequency, kMaxFrequency);
}

// A constant value or [start, end].
template <typename ParseValue> Ramp ParseRamp(const JsonNode& node, ParseValue parseValue) {
    if (node.IsArray()) {
        auto items = node.Elements();
        if (items.size() != 2) {
            node.Fail(fmt::format("a sweep is [start, end], found {} values", items.size()));
        }
        return Ramp{parseValue(items[0]), parseValue(items[1])};
    }
    double value = parseValue(node);
    return Ramp{value, value};
}

Envelope ParseEnvelope(const JsonNode& node) {
    node.AllowKeys({"attack", "decay", "sustain", "release"});
    Envelope envelope;
    envelope.attack = node.OptionalNumber("attack", envelope.attack, 0.0, 30.0);
    envelope.decay = node.OptionalNumber("decay", envelope.decay, 0.0, 30.0);
    envelope.sustain = node.OptionalNumber("sustain", envelope.sustain, 0.0, 1.0);
    envelope.release = node.OptionalNumber("release", envelope.release, 0.0, 30.0);
    return envelope;
}

double Oscillator(Waveform wave, double phase, double duty) {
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
    case Waveform::Noise:
        break;
    }
    return 0.0;
}

// Coefficient of a one-pole low-pass filter for the given cut-off.
double OnePoleCoefficient(double cutoff) {
    return 1.0 - std::exp(-2.0 * std::numbers::pi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate);
}

} // namespace

double Ramp::ExponentialAt(double progress) const {
    if (start == end || start <= 0.0 || end <= 0.0) {
        return LinearAt(progress);
    }
    return start * std::pow(end / start, progress);
}

double Ramp::LinearAt(double progress) const {
    return start + (end - start) * progress;
}

double Envelope::Level(double t, double gate) const {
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
    if (release <= 0.0) {
        return 0.0;
    }
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / release);
}

const std::vector<std::string_view>& ToneKeys() {
    static const std::vector<std::string_view> keys{"wave",    "frequency", "duty",    "volume",  "envelope",
                                                    "lowpass", "highpass",  "vibrato", "arpeggio"};
    return keys;
}

Tone ParseTone(const JsonNode& node, bool requireFrequency) {
    Tone tone;
    tone.wave = ParseWaveform(node["wave"]);
    if (auto frequency = node.Find("frequency")) {
        tone.frequency = ParseRamp(*frequency, ParseFrequency);
    } else if (requireFrequency && tone.wave != Waveform::Noise) {
        node.Fail(fmt::format("a {} voice needs a \"frequency\"", node["wave"].String()));
    }
    if (auto duty = node.Find("duty")) {
        if (tone.wave != Waveform::Square) {
            duty->Fail("\"duty\" only applies to square waves");
        }
        tone.duty = ParseRamp(*duty, [](const JsonNode& value) { return value.Number(0.01, 0.99); });
    }
    tone.volume = node.OptionalNumber("volume", 1.0, 0.0, 4.0);
    if (auto envelope = node.Find("envelope")) {
        tone.envelope = ParseEnvelope(*envelope);
    }
    if (auto lowpass = node.Find("lowpass")) {
        tone.lowpass = ParseRamp(*lowpass, ParseFrequency);
    }
    if (auto highpass = node.Find("highpass")) {
        tone.highpass = ParseRamp(*highpass, ParseFrequency);
    }
    if (auto vibrato = node.Find("vibrato")) {
        vibrato->AllowKeys({"rate", "depth"});
        tone.vibrato.rate = (*vibrato)["rate"].Number(0.01, 100.0);
        tone.vibrato.depth = (*vibrato)["depth"].Number(0.0, 24.0);
    }
    if (auto arpeggio = node.Find("arpeggio")) {
        arpeggio->AllowKeys({"rate", "semitones"});
        tone.arpeggio.rate = (*arpeggio)["rate"].Number(0.1, 1000.0);
        for (const JsonNode& step : (*arpeggio)["semitones"].Elements()) {
            tone.arpeggio.semitones.push_back(step.Number(-48.0, 48.0));
        }
        if (tone.arpeggio.semitones.empty()) {
            (*arpeggio)["semitones"].Fail("an arpeggio needs at least one step");
        }
    }
    return tone;
}

std::vector<double> RenderTone(const Tone& tone, const std::optional<Ramp>& frequency, double gate,
                               std::uint64_t seed) {
    const double total = gate + tone.envelope.release;
    const auto count = static_cast<std::size_t>(std::llround(total * kSampleRate));
    const std::optional<Ramp>& pitch = frequency ? frequency : tone.frequency;
    if (!pitch && tone.wave != Waveform::Noise) {
        throw std::invalid_argument("RenderTone: only noise can play without a frequency");
    }
    std::vector<double> samples(count);
    Random random(seed);
    double phase = 0.0;
    double heldNoise = random.SignedUnit();
    double lowpassState = 0.0;
    double highpassState = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;

        double value = 0.0;
        if (pitch) {
            double hz = pitch->ExponentialAt(progress);
            if (tone.vibrato.rate > 0.0) {
                hz *= std::exp2(tone.vibrato.depth *
                                std::sin(2.0 * std::numbers::pi * tone.vibrato.rate * t) / 12.0);
            }
            if (!tone.arpeggio.semitones.empty()) {
                auto step = static_cast<std::size_t>(t * tone.arpeggio.rate) % tone.arpeggio.semitones.size();
                hz *= std::exp2(tone.arpeggio.semitones[step] / 12.0);
            }
            phase += hz / kSampleRate;
            bool wrapped = phase >= 1.0;
            phase -= std::floor(phase);
            if (tone.wave == Waveform::Noise) {
                // Pitched noise: a new random level once per period, like the noise channel of old consoles.
                if (wrapped) {
                    heldNoise = random.SignedUnit();
                }
                value = heldNoise;
            } else {
                value = Oscillator(tone.wave, phase, tone.duty.LinearAt(progress));
            }
        } else {
            value = random.SignedUnit();
        }

        value *= tone.volume * tone.envelope.Level(t, gate);
        if (tone.lowpass) {
            lowpassState +=
                OnePoleCoefficient(tone.lowpass->ExponentialAt(progress)) * (value - lowpassState);
            value = lowpassState;
        }
        if (tone.highpass) {
            highpassState +=
                OnePoleCoefficient(tone.highpass->ExponentialAt(progress)) * (value - highpassState);
            value -= highpassState;
        }
        samples[i] = value;
    }
    return samples;
}

} // namespace tools
