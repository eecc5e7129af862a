#pragma once

#include "audio/Tone.h"
#include "common/SourceFields.h"

#include <optional>

namespace tools {

// An envelope as written: {"attack": 0.001, "decay": 0.05, "sustain": 0.3, "release": 0.03}, each key
// optional.
struct EnvelopeSource {
    double attack = Envelope{}.attack;
    double decay = Envelope{}.decay;
    double sustain = Envelope{}.sustain;
    std::optional<double> release;

    static void Declare(engine::RecordFields<EnvelopeSource>& fields);
    Envelope ToEnvelope() const;
};

// The tone keys of a music track's instrument; a sound effect's voice has them too.
struct ToneSource {
    Waveform wave = Waveform::Square;
    std::optional<Ramp> frequency;
    std::optional<Ramp> duty;
    double volume = 1.0;
    std::optional<EnvelopeSource> envelope;
    std::optional<Ramp> lowpass;
    std::optional<Ramp> highpass;
    std::optional<Vibrato> vibrato;
    std::optional<Arpeggio> arpeggio;

    static void Declare(engine::RecordFields<ToneSource>& fields);
    // What concerns more than one key: "duty" only with a square wave, and a "frequency" for every
    // pitched wave when requireFrequency (a voice, which plays no notes).
    void Check(engine::DecodeContext& context, bool requireFrequency) const;
    Tone ToTone() const;
};

// A sound effect's voice: a tone that starts at "start" seconds and lasts "duration" seconds.
struct VoiceSource : ToneSource {
    double start = 0.0;
    double duration = 0.0;

    static void Declare(engine::RecordFields<VoiceSource>& fields);
};

} // namespace tools
