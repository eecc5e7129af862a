/*
 * Synthesises one tone sample by sample. The pitch sweep, bent by vibrato and arpeggio, advances a
 * phase; the oscillator or the random generator turns that into a value, which is scaled by volume
 * and envelope and then filtered. Phase, held noise level and both filter states carry over from
 * one sample to the next, so samples must be computed in order.
 */
#include "audio/Tone.h"

#include "common/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tools {

namespace {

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
        // Runs from -1 at phase 0 up to 1 at phase 0.5 and back.
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Waveform::Noise:
        break;
    }
    return 0.0;
}

// Coefficient of a one-pole low-pass filter for the given cut-off.
double OnePoleCoefficient(double cutoff) {
    // The cap is 19845 Hz, just under half the sample rate, and keeps the coefficient below 1.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * std::min(cutoff, kSampleRate * 0.45) / kSampleRate);
}

} // namespace

double Ramp::ExponentialAt(double progress) const {
    // Zero or negative ends have no usable ratio, so they move linearly. From 880 to 220, halfway
    // is 440 here but 550 linearly.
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
        // A zero attack or decay makes its test false for times from 0 on, so neither division
        // sees a zero.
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
    // The release fades from the level reached at the gate, so a note let go early does not jump:
    // with a 0.1 s attack and a 0.05 s gate it starts from 0.5.
    return held(gate) * std::max(0.0, 1.0 - (t - gate) / release);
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
        // Dividing by count - 1 puts the last sample exactly on the ramp's end; a single sample
        // stays at the start.
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;

        double value = 0.0;
        if (pitch) {
            double hz = pitch->ExponentialAt(progress);
            if (tone.vibrato.rate > 0.0) {
                hz *= std::exp2(tone.vibrato.depth *
                                std::sin(2.0 * std::numbers::pi * tone.vibrato.rate * t) / 12.0);
            }
            if (!tone.arpeggio.semitones.empty()) {
                // At 10 steps per second and t = 0.25 the step is 2, the third entry of [0, 4, 7].
                auto step = static_cast<std::size_t>(t * tone.arpeggio.rate) % tone.arpeggio.semitones.size();
                hz *= std::exp2(tone.arpeggio.semitones[step] / 12.0);
            }
            // Adding up the phase, instead of multiplying t by hz, keeps the wave continuous while
            // the pitch changes.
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
            // The state follows the low frequencies, and subtracting it leaves the high ones.
            highpassState +=
                OnePoleCoefficient(tone.highpass->ExponentialAt(progress)) * (value - highpassState);
            value -= highpassState;
        }
        samples[i] = value;
    }
    return samples;
}

} // namespace tools
