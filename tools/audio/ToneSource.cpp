/*
 * Defines how the JSON keys of a tone are read, checked and turned into a Tone. Small codecs nest:
 * one reads a number or note name, RampCodec makes a constant or a sweep of it, and OptionalCodec
 * wraps that for keys that may be left out. Decoding checks each key by itself; rules that span
 * keys wait for Check, which the caller runs on the decoded record. ToTone then fills in the
 * defaults, so the optional fields can still tell "not written" from "written with the default
 * value" until that point.
 */
#include "audio/ToneSource.h"

#include "audio/Note.h"

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <utility>

namespace tools {

namespace {

using engine::DecodeContext;
using engine::InRange;
using engine::Json;
using engine::RecordFields;

// Also used for filter cut-offs. The lower bound is above zero because Ramp::ExponentialAt falls
// back to a linear move otherwise.
constexpr NumberRange kFrequencyRange{1.0, 20000.0};
// At 0 or 1 the square wave would never change level, and after the shift in Oscillator it would
// be silent.
constexpr NumberRange kDutyRange{0.01, 0.99};
// RenderTone takes a rate of 0 as no vibrato, so a written one has to be above it.
constexpr NumberRange kVibratoRateRange{0.01, 100.0};
constexpr NumberRange kArpeggioRateRange{0.1, 1000.0};
constexpr NumberRange kSemitoneRange{-48.0, 48.0};
constexpr NumberRange kEnvelopeTimeRange{0.0, 30.0};
constexpr NumberRange kVoiceTimeRange{0.0, 60.0};
// The shortest voice, 0.001 s, still gives 44 samples.
constexpr NumberRange kDurationRange{0.001, 60.0};

// Serves both directions, name to waveform and back. The lists of names in WaveformCodec's error
// and in DeclareTone are written by hand and have to be kept in step with it.
constexpr std::pair<std::string_view, Waveform> kWaveformNames[]{
    {"sine", Waveform::Sine},         {"square", Waveform::Square}, {"saw", Waveform::Saw},
    {"triangle", Waveform::Triangle}, {"noise", Waveform::Noise},
};

std::string_view WaveformName(Waveform wave) {
    for (const auto& [name, value] : kWaveformNames) {
        if (value == wave) {
            return name;
        }
    }
    return {};
}

struct WaveformCodec : engine::ValueCodec<Waveform> {
    static Waveform Decode(const Json& json, DecodeContext& context) {
        const std::string name = engine::FieldCodec<std::string>::Decode(json, context);
        for (const auto& [known, wave] : kWaveformNames) {
            if (name == known) {
                return wave;
            }
        }
        // No return follows, so this relies on Fail not returning.
        context.Fail(
            fmt::format("unknown oscillator \"{}\" (known: sine, square, saw, triangle, noise)", name));
    }
};

// A number within Range.
template <const NumberRange& Range> struct NumberWithinCodec : engine::ValueCodec<double> {
    static double Decode(const Json& json, DecodeContext& context) {
        const double value = engine::FieldCodec<double>::Decode(json, context);
        if (const std::string problem = Within<Range>(value); !problem.empty()) {
            context.Fail(problem);
        }
        return value;
    }
};

// Hz or a note name such as "C#5".
struct FrequencyCodec : engine::ValueCodec<double> {
    static double Decode(const Json& json, DecodeContext& context) {
        // Anything that is not a string goes to the number codec, which also reports wrong types.
        if (!json.is_string()) {
            return NumberWithinCodec<kFrequencyRange>::Decode(json, context);
        }
        const std::string name = engine::FieldCodec<std::string>::Decode(json, context);
        auto frequency = NoteFrequency(name);
        if (!frequency) {
            context.Fail(
                fmt::format("\"{}\" is not a note name (like A4, C#5 or Eb3) or a number of Hz", name));
        }
        // Note names skip the range check because they cannot leave it: the lowest, Cb0, is about
        // 15.4 Hz and the highest, B#9, about 16744 Hz.
        return *frequency;
    }
};

// A constant value or a sweep [start, end], each read by Codec.
template <class Codec> struct RampCodec : engine::ValueCodec<Ramp> {
    static Ramp Decode(const Json& json, DecodeContext& context) {
        // A lone value becomes a ramp with equal ends, so "A4" gives {440, 440}. Each end of a
        // sweep is read separately, so ["A5", 220] is valid and gives {880, 220}.
        if (!json.is_array()) {
            const double value = Codec::Decode(json, context);
            return Ramp{value, value};
        }
        const auto ends = ListCodec<Codec>::Decode(json, context);
        // Has to come before the indexing below, as the list may have any length.
        if (ends.size() != 2) {
            context.Fail(fmt::format("a sweep is [start, end], found {} values", ends.size()));
        }
        return Ramp{ends[0], ends[1]};
    }
};

using FrequencyRampCodec = OptionalCodec<RampCodec<FrequencyCodec>>;

constexpr char kNeedsStep[] = "an arpeggio needs at least one step";

// The tone keys, declared once for every record that holds a tone.
template <class R> RecordFields<R>& DeclareTone(RecordFields<R>& fields) {
    return fields
        .template Required<WaveformCodec>("wave", &ToneSource::wave,
                                          "\"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"")
        .template Field<FrequencyRampCodec>("frequency", &ToneSource::frequency)
        .template Field<OptionalCodec<RampCodec<NumberWithinCodec<kDutyRange>>>>("duty", &ToneSource::duty)
        .Field("volume", &ToneSource::volume, InRange<0, 4>)
        .template Field<OptionalCodec<engine::FieldCodec<EnvelopeSource>>>("envelope", &ToneSource::envelope)
        .template Field<FrequencyRampCodec>("lowpass", &ToneSource::lowpass)
        .template Field<FrequencyRampCodec>("highpass", &ToneSource::highpass)
        .template Field<OptionalCodec<engine::FieldCodec<Vibrato>>>("vibrato", &ToneSource::vibrato)
        .template Field<OptionalCodec<engine::FieldCodec<Arpeggio>>>("arpeggio", &ToneSource::arpeggio);
}

} // namespace

void Vibrato::Declare(RecordFields<Vibrato>& fields) {
    fields.Required("rate", &Vibrato::rate, "a rate in Hz from 0.01 to 100", Within<kVibratoRateRange>)
        .Required("depth", &Vibrato::depth, "a depth in semitones from 0 to 24", InRange<0, 24>);
}

void Arpeggio::Declare(RecordFields<Arpeggio>& fields) {
    fields
        .Required("rate", &Arpeggio::rate, "a number of steps per second from 0.1 to 1000",
                  Within<kArpeggioRateRange>)
        .Required<NonEmptyListCodec<NumberWithinCodec<kSemitoneRange>, kNeedsStep>>(
            "semitones", &Arpeggio::semitones, "a list of semitones such as [0, 4, 7]");
}

void EnvelopeSource::Declare(RecordFields<EnvelopeSource>& fields) {
    fields.Field("attack", &EnvelopeSource::attack, InRange<0, 30>)
        .Field("decay", &EnvelopeSource::decay, InRange<0, 30>)
        .Field("sustain", &EnvelopeSource::sustain, InRange<0, 1>)
        .Field<OptionalCodec<NumberWithinCodec<kEnvelopeTimeRange>>>("release", &EnvelopeSource::release);
}

// Only the release stays optional in the source, so that SoundEffect.cpp can tell whether an
// overlong release was written or is the default of 0.02 s.
Envelope EnvelopeSource::ToEnvelope() const {
    return Envelope{attack, decay, sustain, release.value_or(Envelope{}.release)};
}

void ToneSource::Declare(RecordFields<ToneSource>& fields) {
    DeclareTone(fields);
}

void ToneSource::Check(DecodeContext& context, bool requireFrequency) const {
    // RenderTone throws for a pitched wave without a frequency; failing here reports it as an
    // error in the source instead.
    if (requireFrequency && !frequency && wave != Waveform::Noise) {
        context.Fail(fmt::format("a {} voice needs a \"frequency\"", WaveformName(wave)));
    }
    // Works only because duty is optional: a plain 0.5 could not show whether the key was written.
    if (duty && wave != Waveform::Square) {
        auto scope = context.Enter("duty");
        context.Fail("\"duty\" only applies to square waves");
    }
}

Tone ToneSource::ToTone() const {
    Tone tone;
    tone.wave = wave;
    tone.frequency = frequency;
    tone.duty = duty.value_or(tone.duty);
    tone.volume = volume;
    // Without an envelope the tone keeps Envelope's defaults, the same result as an envelope with
    // no keys.
    if (envelope) {
        tone.envelope = envelope->ToEnvelope();
    }
    tone.lowpass = lowpass;
    tone.highpass = highpass;
    tone.vibrato = vibrato.value_or(tone.vibrato);
    tone.arpeggio = arpeggio.value_or(tone.arpeggio);
    return tone;
}

void VoiceSource::Declare(RecordFields<VoiceSource>& fields) {
    DeclareTone(fields)
        .Field("start", &VoiceSource::start, Within<kVoiceTimeRange>)
        .Required("duration", &VoiceSource::duration, "a length in seconds from 0.001 to 60",
                  Within<kDurationRange>);
}

} // namespace tools
