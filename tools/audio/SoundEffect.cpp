#include "audio/SoundEffect.h"

#include "audio/Wav.h"
#include "common/JsonNode.h"
#include "common/Random.h"
#include "common/SourceError.h"

#include <cmath>
#include <fmt/format.h>

namespace tools {

SoundEffect ParseSoundEffect(std::string_view text, const std::string& file) {
    JsonDocument document(text, file);
    JsonNode root = document.Root();
    root.AllowKeys({"peak", "voices"});
    SoundEffect effect;
    effect.file = file;
    effect.peakDecibels = root.OptionalNumber("peak", effect.peakDecibels, -60.0, 0.0);

    std::vector<std::string_view> voiceKeys = ToneKeys();
    voiceKeys.insert(voiceKeys.end(), {"start", "duration"});
    auto voices = root["voices"].Elements();
    if (voices.empty()) {
        root["voices"].Fail("a sound needs at least one voice");
    }
    for (const JsonNode& node : voices) {
        node.AllowKeys(voiceKeys);
        EffectVoice voice;
        voice.tone = ParseTone(node, true);
        voice.start = node.OptionalNumber("start", 0.0, 0.0, 60.0);
        voice.duration = node["duration"].Number(0.001, 60.0);
        if (voice.tone.envelope.release > voice.duration) {
            auto envelope = node.Find("envelope");
            JsonNode where = envelope && envelope->Has("release") ? (*envelope)["release"] : node;
            where.Fail(fmt::format("the release ({} s) is longer than the voice ({} s)",
                                   voice.tone.envelope.release, voice.duration));
        }
        effect.voices.push_back(voice);
    }
    return effect;
}

std::vector<std::int16_t> RenderSoundEffect(const SoundEffect& effect, std::string_view name) {
    std::vector<double> mix;
    for (std::size_t i = 0; i < effect.voices.size(); ++i) {
        const EffectVoice& voice = effect.voices[i];
        double gate = voice.duration - voice.tone.envelope.release;
        std::vector<double> samples =
            RenderTone(voice.tone, std::nullopt, gate, HashName(fmt::format("{}/{}", name, i)));
        auto offset = static_cast<std::size_t>(std::llround(voice.start * kSampleRate));
        if (mix.size() < offset + samples.size()) {
            mix.resize(offset + samples.size());
        }
        for (std::size_t s = 0; s < samples.size(); ++s) {
            mix[offset + s] += samples[s];
        }
    }
    std::vector<std::int16_t> pcm = NormaliseToPcm16(mix, effect.peakDecibels);
    if (pcm.empty()) {
        throw SourceError(fmt::format("{}: the sound is silent; give a voice some volume", effect.file));
    }
    return pcm;
}

} // namespace tools
