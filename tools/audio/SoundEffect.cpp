/*
 * Reads a layered sound from JSON and mixes it down to 16-bit samples. Parsing checks each voice
 * while its place in the source is still known, then copies the result into a SoundEffect.
 * Rendering adds every voice into one floating-point buffer at its own offset and normalises once
 * at the end, so voices keep their relative loudness.
 */
#include "audio/SoundEffect.h"

#include "audio/ToneSource.h"
#include "audio/Wav.h"
#include "common/Random.h"
#include "common/SourceError.h"

#include <cmath>
#include <fmt/format.h>

namespace tools {

namespace {

using engine::DecodeContext;
using engine::Json;

// A voice read and checked against its own length.
struct EffectVoiceCodec : engine::ValueCodec<EffectVoice> {
    static EffectVoice Decode(const Json& json, DecodeContext& context) {
        const VoiceSource source = engine::FieldCodec<VoiceSource>::Decode(json, context);
        source.Check(context, true);
        EffectVoice voice{source.ToTone(), source.start, source.duration};
        // RenderSoundEffect subtracts the release from the duration, so a longer release would
        // make the gate negative.
        if (voice.tone.envelope.release > voice.duration) {
            const std::string problem = fmt::format("the release ({} s) is longer than the voice ({} s)",
                                                    voice.tone.envelope.release, voice.duration);
            // The release may be the default rather than a written key: a 0.01 s voice without an
            // envelope already fails against 0.02 s. The error then belongs to the voice as a
            // whole.
            if (source.envelope && source.envelope->release) {
                auto envelope = context.Enter("envelope");
                auto release = context.Enter("release");
                context.Fail(problem);
            }
            context.Fail(problem);
        }
        return voice;
    }
};

constexpr char kNeedsVoice[] = "a sound needs at least one voice";

// {"peak": -3, "voices": [...]}
struct SoundEffectFile {
    double peak = SoundEffect{}.peakDecibels;
    std::vector<EffectVoice> voices;

    static void Declare(engine::RecordFields<SoundEffectFile>& fields) {
        fields.Field("peak", &SoundEffectFile::peak, engine::InRange<-60, 0>)
            .Required<NonEmptyListCodec<EffectVoiceCodec, kNeedsVoice>>("voices", &SoundEffectFile::voices,
                                                                        "a list of voices");
    }
};

} // namespace

SoundEffect ParseSoundEffect(std::string_view text, const std::string& file) {
    SoundEffectFile source = ReadSource<engine::FieldCodec<SoundEffectFile>>(text, file);
    return SoundEffect{file, source.peak, std::move(source.voices)};
}

std::vector<std::int16_t> RenderSoundEffect(const SoundEffect& effect, std::string_view name) {
    std::vector<double> mix;
    for (std::size_t i = 0; i < effect.voices.size(); ++i) {
        const EffectVoice& voice = effect.voices[i];
        // A 0.2 s voice with a 0.02 s release is held for 0.18 s, and RenderTone adds the release
        // back.
        double gate = voice.duration - voice.tone.envelope.release;
        // The voice's index is part of the seed's name, so noise layers of one effect are seeded
        // separately.
        std::vector<double> samples =
            RenderTone(voice.tone, std::nullopt, gate, HashName(fmt::format("{}/{}", name, i)));
        auto offset = static_cast<std::size_t>(std::llround(voice.start * kSampleRate));
        // Voices may come in any order and leave gaps; the added samples are zero, which is
        // silence.
        if (mix.size() < offset + samples.size()) {
            mix.resize(offset + samples.size());
        }
        for (std::size_t s = 0; s < samples.size(); ++s) {
            mix[offset + s] += samples[s];
        }
    }
    std::vector<std::int16_t> pcm = NormaliseToPcm16(mix, effect.peakDecibels);
    // NormaliseToPcm16 returns nothing when every sample is zero.
    if (pcm.empty()) {
        throw SourceError(fmt::format("{}: the sound is silent; give a voice some volume", effect.file));
    }
    return pcm;
}

} // namespace tools
