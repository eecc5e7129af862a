#include "audio/MusicTrack.h"

#include "audio/Note.h"
#include "audio/Wav.h"
#include "common/JsonNode.h"
#include "common/Random.h"
#include "common/SourceError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace tools {

namespace {

// Length of the fade that smooths a tail cut short by the next note, in samples (about 3 ms).
constexpr std::size_t kCutFadeSamples = 128;

enum class StepKind { Note, Hit, Hold, Rest };

struct Step {
    StepKind kind = StepKind::Rest;
    double frequency = 0.0;
};

std::vector<Step> ParsePattern(const JsonNode& node) {
    std::istringstream tokens(node.String());
    std::vector<Step> steps;
    std::string token;
    while (tokens >> token) {
        if (token == "|") {
            continue;
        }
        if (token == ".") {
            steps.push_back({StepKind::Rest});
        } else if (token == "-") {
            steps.push_back({StepKind::Hold});
        } else if (token == "x") {
            steps.push_back({StepKind::Hit});
        } else if (auto frequency = NoteFrequency(token)) {
            steps.push_back({StepKind::Note, *frequency});
        } else {
            node.Fail(fmt::format(
                "step {}: \"{}\" is not a note name (like C5 or F#3), \"x\", \"-\", \".\" or \"|\"",
                steps.size(), token));
        }
    }
    if (steps.empty()) {
        node.Fail("a pattern needs at least one step");
    }
    return steps;
}

// "verse" or "verse*4".
std::pair<std::string, int> ParseSequenceEntry(const JsonNode& node) {
    std::string text = node.String();
    auto star = text.find('*');
    if (star == std::string::npos) {
        return {text, 1};
    }
    std::string count = text.substr(star + 1);
    bool valid =
        !count.empty() && count.size() <= 3 &&
        std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    int repeats = valid ? std::stoi(count) : 0;
    if (repeats < 1) {
        node.Fail(fmt::format("\"{}\": write a repeat as name*count with a count of at least 1", text));
    }
    return {text.substr(0, star), repeats};
}

MusicChannel ParseChannel(const JsonNode& node, const std::map<std::string, Tone>& instruments,
                          const std::map<std::string, std::vector<Step>>& patterns) {
    node.AllowKeys({"instrument", "volume", "sequence"});
    MusicChannel channel;
    channel.instrument = node["instrument"].String();
    auto instrument = instruments.find(channel.instrument);
    if (instrument == instruments.end()) {
        node["instrument"].Fail(
            fmt::format("there is no instrument \"{}\" in \"instruments\"", channel.instrument));
    }
    const Tone& tone = instrument->second;
    channel.volume = node.OptionalNumber("volume", 1.0, 0.0, 4.0);

    int step = 0;
    bool playing = false;
    for (const JsonNode& entry : node["sequence"].Elements()) {
        auto [name, repeats] = ParseSequenceEntry(entry);
        auto pattern = patterns.find(name);
        if (pattern == patterns.end()) {
            entry.Fail(fmt::format("there is no pattern \"{}\" in \"patterns\"", name));
        }
        for (int repeat = 0; repeat < repeats; ++repeat) {
            for (const Step& patternStep : pattern->second) {
                switch (patternStep.kind) {
                case StepKind::Note:
                    channel.notes.push_back({step, 1, patternStep.frequency});
                    playing = true;
                    break;
                case StepKind::Hit:
                    if (!tone.frequency && tone.wave != Waveform::Noise) {
                        entry.Fail(fmt::format(
                            "pattern \"{}\" plays \"x\", but instrument \"{}\" has no frequency of "
                            "its own; write note names instead",
                            name, channel.instrument));
                    }
                    channel.notes.push_back({step, 1, std::nullopt});
                    playing = true;
                    break;
                case StepKind::Hold:
                    if (!playing) {
                        entry.Fail(fmt::format(
                            "pattern \"{}\" holds (\"-\") at step {} of the channel, but no note is "
                            "playing there",
                            name, step));
                    }
                    ++channel.notes.back().length;
                    break;
                case StepKind::Rest:
                    playing = false;
                    break;
                }
                ++step;
            }
        }
    }
    if (step == 0) {
        node["sequence"].Fail("a channel needs at least one pattern");
    }
    channel.steps = step;
    return channel;
}

} // namespace

MusicTrack ParseMusicTrack(std::string_view text, const std::string& file) {
    JsonDocument document(text, file);
    JsonNode root = document.Root();
    root.AllowKeys({"tempo", "stepsPerBeat", "peak", "instruments", "patterns", "channels"});
    MusicTrack track;
    track.file = file;
    double tempo = root["tempo"].Number(20.0, 400.0);
    int stepsPerBeat = root.OptionalInteger("stepsPerBeat", 4, 1, 16);
    track.stepSeconds = 60.0 / (tempo * stepsPerBeat);
    track.peakDecibels = root.OptionalNumber("peak", track.peakDecibels, -60.0, 0.0);

    for (const auto& [name, node] : root["instruments"].Members()) {
        node.AllowKeys(ToneKeys());
        track.instruments.emplace(name, ParseTone(node, false));
    }
    std::map<std::string, std::vector<Step>> patterns;
    for (const auto& [name, node] : root["patterns"].Members()) {
        patterns.emplace(name, ParsePattern(node));
    }
    auto channels = root["channels"].Elements();
    if (channels.empty()) {
        root["channels"].Fail("a track needs at least one channel");
    }
    for (const JsonNode& node : channels) {
        MusicChannel channel = ParseChannel(node, track.instruments, patterns);
        if (track.channels.empty()) {
            track.steps = channel.steps;
        } else if (channel.steps != track.steps) {
            node["sequence"].Fail(
                fmt::format("this channel lasts {} steps but the first one lasts {}; every channel "
                            "must last the length of the loop",
                            channel.steps, track.steps));
        }
        track.channels.push_back(std::move(channel));
    }
    return track;
}

std::vector<std::int16_t> RenderMusicTrack(const MusicTrack& track, std::string_view name) {
    auto sampleAt = [&](long long step) {
        return std::llround(static_cast<double>(step) * track.stepSeconds * kSampleRate);
    };
    const auto loopSamples = static_cast<std::size_t>(sampleAt(track.steps));
    std::vector<double> mix(loopSamples);
    for (std::size_t c = 0; c < track.channels.size(); ++c) {
        const MusicChannel& channel = track.channels[c];
        const Tone& tone = track.instruments.at(channel.instrument);
        for (std::size_t n = 0; n < channel.notes.size(); ++n) {
            const MusicNote& note = channel.notes[n];
            long long nextStep = n + 1 < channel.notes.size() ? channel.notes[n + 1].step
                                                              : channel.notes.front().step + track.steps;
            auto start = static_cast<std::size_t>(sampleAt(note.step));
            auto room = static_cast<std::size_t>(sampleAt(nextStep)) - start;
            std::optional<Ramp> pitch;
            if (note.frequency) {
                pitch = Ramp{*note.frequency, *note.frequency};
            }
            std::vector<double> samples = RenderTone(tone, pitch, note.length * track.stepSeconds,
                                                     HashName(fmt::format("{}/{}/{}", name, c, n)));
            std::size_t length = std::min(samples.size(), room);
            for (std::size_t s = 0; s < length; ++s) {
                double fade = 1.0;
                if (length < samples.size() && length - s <= kCutFadeSamples) {
                    fade = static_cast<double>(length - s) / kCutFadeSamples;
                }
                mix[(start + s) % loopSamples] += samples[s] * channel.volume * fade;
            }
        }
    }
    std::vector<std::int16_t> pcm = NormaliseToPcm16(mix, track.peakDecibels);
    if (pcm.empty()) {
        throw SourceError(fmt::format("{}: the track is silent; give it some notes", track.file));
    }
    return pcm;
}

} // namespace tools
