/*
 * Reads a music track from JSON and renders it as one loop of 16-bit samples. ParseMusicTrack
 * decodes the file, then flattens each channel's sequence of patterns into notes placed on a grid
 * of steps. RenderMusicTrack turns steps into sample positions, renders each note with its
 * channel's instrument, adds it to a mix exactly one loop long and normalises the sum. Rendering
 * depends on what parsing has checked: instruments exist, notes are in step order and all channels
 * last equally many steps.
 */
#include "audio/MusicTrack.h"

#include "audio/Note.h"
#include "audio/ToneSource.h"
#include "audio/Wav.h"
#include "common/Random.h"
#include "common/SourceError.h"
#include "common/SourceFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace tools {

namespace {

// Length of the fade that smooths a tail cut short by the next note, in samples (about 3 ms).
constexpr std::size_t kCutFadeSamples = 128;

// Note carries its own pitch, Hit plays the instrument at the instrument's pitch, Hold lengthens
// the note before it, and Rest ends that note.
enum class StepKind { Note, Hit, Hold, Rest };

struct Step {
    StepKind kind = StepKind::Rest;
    // Only read for StepKind::Note; the other kinds leave it at zero.
    double frequency = 0.0;
};

using engine::DecodeContext;
using engine::Json;
using engine::RecordFields;

constexpr NumberRange kTempoRange{20.0, 400.0};

// One token per step: "C5 - E5 . | x".
struct PatternCodec : engine::ValueCodec<std::vector<Step>> {
    static std::vector<Step> Decode(const Json& json, DecodeContext& context) {
        std::istringstream tokens(engine::FieldCodec<std::string>::Decode(json, context));
        std::vector<Step> steps;
        std::string token;
        while (tokens >> token) {
            // Bar lines are for the reader and take no time: "C5 - | x" is three steps.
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
                // The step number counts from 0 and leaves out bar lines, as it is the number of
                // steps read so far.
                context.Fail(fmt::format(
                    "step {}: \"{}\" is not a note name (like C5 or F#3), \"x\", \"-\", \".\" or \"|\"",
                    steps.size(), token));
            }
        }
        // Also catches text made of nothing but bar lines. As every pattern has a step, each entry
        // moves its channel forward.
        if (steps.empty()) {
            context.Fail("a pattern needs at least one step");
        }
        return steps;
    }
};

// "verse" or "verse*4".
struct SequenceEntry {
    std::string pattern;
    int repeats = 1;
};

struct SequenceEntryCodec : engine::ValueCodec<SequenceEntry> {
    // "verse*4" becomes {"verse", 4}. The split is at the first star, so "a*b*2" leaves "b*2" as
    // the count and is refused, as are "verse*", "verse*0" and "verse*1000".
    static SequenceEntry Decode(const Json& json, DecodeContext& context) {
        std::string text = engine::FieldCodec<std::string>::Decode(json, context);
        auto star = text.find('*');
        if (star == std::string::npos) {
            return {text, 1};
        }
        std::string count = text.substr(star + 1);
        // Checked before std::stoi, which throws on text that is no number or is out of range;
        // three digits allow at most 999. Requiring digits also rules out signs and spaces.
        bool valid =
            !count.empty() && count.size() <= 3 &&
            std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        int repeats = valid ? std::stoi(count) : 0;
        if (repeats < 1) {
            context.Fail(
                fmt::format("\"{}\": write a repeat as name*count with a count of at least 1", text));
        }
        return {text.substr(0, star), repeats};
    }
};

// An instrument: the tone keys, its pitch left to the notes.
struct InstrumentCodec : engine::ValueCodec<Tone> {
    static Tone Decode(const Json& json, DecodeContext& context) {
        const ToneSource source = engine::FieldCodec<ToneSource>::Decode(json, context);
        source.Check(context, false);
        return source.ToTone();
    }
};

// {"instrument": "lead", "volume": 0.5, "sequence": ["a*2", "b"]}
struct ChannelSource {
    Placed<std::string> instrument;
    double volume = 1.0;
    // Two levels of places: an unknown pattern is reported at its entry, a wrong channel length at
    // the whole list.
    Placed<std::vector<Placed<SequenceEntry>>> sequence;

    static void Declare(RecordFields<ChannelSource>& fields) {
        fields
            .Required<PlacedCodec<engine::FieldCodec<std::string>>>("instrument", &ChannelSource::instrument,
                                                                    "the name of one of the \"instruments\"")
            .Field("volume", &ChannelSource::volume, engine::InRange<0, 4>)
            .Required<PlacedCodec<ListCodec<PlacedCodec<SequenceEntryCodec>>>>(
                "sequence", &ChannelSource::sequence,
                "a list of pattern names such as [\"verse*2\", \"chorus\"]");
    }
};

constexpr char kNeedsChannel[] = "a track needs at least one channel";

struct TrackFile {
    double tempo = 0.0;
    int stepsPerBeat = 4;
    // Taken from MusicTrack's own default, so the two cannot drift apart.
    double peak = MusicTrack{}.peakDecibels;
    std::map<std::string, Tone, std::less<>> instruments;
    std::map<std::string, std::vector<Step>, std::less<>> patterns;
    std::vector<ChannelSource> channels;

    static void Declare(RecordFields<TrackFile>& fields) {
        fields.Required("tempo", &TrackFile::tempo, "beats per minute from 20 to 400", Within<kTempoRange>)
            .Field("stepsPerBeat", &TrackFile::stepsPerBeat, engine::InRange<1, 16>)
            .Field("peak", &TrackFile::peak, engine::InRange<-60, 0>)
            .Required<MapCodec<InstrumentCodec>>("instruments", &TrackFile::instruments,
                                                 "an object of instruments by name")
            .Required<MapCodec<PatternCodec>>("patterns", &TrackFile::patterns,
                                              "an object of patterns by name")
            .Required<NonEmptyListCodec<engine::FieldCodec<ChannelSource>, kNeedsChannel>>(
                "channels", &TrackFile::channels, "a list of channels");
    }
};

// Step positions run on through the whole channel. With pattern a as "C5 - .", the sequence "a*2"
// gives notes at steps 0 and 3, each two steps long, and a channel of 6 steps.
MusicChannel ParseChannel(const ChannelSource& source,
                          const std::map<std::string, Tone, std::less<>>& instruments,
                          const std::map<std::string, std::vector<Step>, std::less<>>& patterns) {
    MusicChannel channel;
    channel.instrument = source.instrument.value;
    auto instrument = instruments.find(channel.instrument);
    if (instrument == instruments.end()) {
        source.instrument.place.Fail(
            fmt::format("there is no instrument \"{}\" in \"instruments\"", channel.instrument));
    }
    const Tone& tone = instrument->second;
    channel.volume = source.volume;

    int step = 0;
    // Kept across repeats and patterns, so a pattern may open with "-" to hold the last note of
    // the one before.
    bool playing = false;
    for (const Placed<SequenceEntry>& entry : source.sequence.value) {
        const auto& [name, repeats] = entry.value;
        auto pattern = patterns.find(name);
        if (pattern == patterns.end()) {
            entry.place.Fail(fmt::format("there is no pattern \"{}\" in \"patterns\"", name));
        }
        for (int repeat = 0; repeat < repeats; ++repeat) {
            for (const Step& patternStep : pattern->second) {
                switch (patternStep.kind) {
                case StepKind::Note:
                    channel.notes.push_back({step, 1, patternStep.frequency});
                    playing = true;
                    break;
                case StepKind::Hit:
                    // Noise needs no pitch, so it may be hit without a frequency; any other wave
                    // must bring its own.
                    if (!tone.frequency && tone.wave != Waveform::Noise) {
                        entry.place.Fail(fmt::format(
                            "pattern \"{}\" plays \"x\", but instrument \"{}\" has no frequency of "
                            "its own; write note names instead",
                            name, channel.instrument));
                    }
                    channel.notes.push_back({step, 1, std::nullopt});
                    playing = true;
                    break;
                case StepKind::Hold:
                    // This also ensures there is a note for back() to lengthen. A hold at the
                    // channel's very start is refused too, so a note cannot be held across the
                    // loop point.
                    if (!playing) {
                        entry.place.Fail(fmt::format(
                            "pattern \"{}\" holds (\"-\") at step {} of the channel, but no note is "
                            "playing there",
                            name, step));
                    }
                    ++channel.notes.back().length;
                    break;
                case StepKind::Rest:
                    // Nothing is stored for a rest; the gap shows only in the step numbers of the
                    // notes around it.
                    playing = false;
                    break;
                }
                ++step;
            }
        }
    }
    if (step == 0) {
        source.sequence.place.Fail("a channel needs at least one pattern");
    }
    channel.steps = step;
    return channel;
}

} // namespace

MusicTrack ParseMusicTrack(std::string_view text, const std::string& file) {
    const TrackFile source = ReadSource<engine::FieldCodec<TrackFile>>(text, file);
    MusicTrack track;
    track.file = file;
    // At tempo 120 with 4 steps per beat this is 60 / 480 = 0.125 seconds.
    track.stepSeconds = 60.0 / (source.tempo * source.stepsPerBeat);
    track.peakDecibels = source.peak;
    track.instruments = source.instruments;
    for (const ChannelSource& channelSource : source.channels) {
        MusicChannel channel = ParseChannel(channelSource, track.instruments, source.patterns);
        // The first channel sets the loop length. The others must match it because the renderer
        // wraps them all around the same buffer.
        if (track.channels.empty()) {
            track.steps = channel.steps;
        } else if (channel.steps != track.steps) {
            channelSource.sequence.place.Fail(
                fmt::format("this channel lasts {} steps but the first one lasts {}; every channel "
                            "must last the length of the loop",
                            channel.steps, track.steps));
        }
        track.channels.push_back(std::move(channel));
    }
    return track;
}

std::vector<std::int16_t> RenderMusicTrack(const MusicTrack& track, std::string_view name) {
    // Rounds each position from the start of the track instead of adding up rounded step lengths,
    // so errors do not build up and channels stay aligned.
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
            // The note after the last one is the first note of the next round: in a 16-step loop
            // whose first note is at step 2, it counts as step 18. A lone note thus has the whole
            // loop as room.
            long long nextStep = n + 1 < channel.notes.size() ? channel.notes[n + 1].step
                                                              : channel.notes.front().step + track.steps;
            auto start = static_cast<std::size_t>(sampleAt(note.step));
            auto room = static_cast<std::size_t>(sampleAt(nextStep)) - start;
            std::optional<Ramp> pitch;
            if (note.frequency) {
                // A ramp with equal ends holds the written pitch; a hit passes none, leaving the
                // pitch to the tone.
                pitch = Ramp{*note.frequency, *note.frequency};
            }
            // Track name, channel and note index make up the seed, so each note of a noise
            // instrument gets a seed name of its own.
            std::vector<double> samples = RenderTone(tone, pitch, note.length * track.stepSeconds,
                                                     HashName(fmt::format("{}/{}/{}", name, c, n)));
            // The tone may come out longer than the note, and then rings on until the channel's
            // next note begins.
            std::size_t length = std::min(samples.size(), room);
            for (std::size_t s = 0; s < length; ++s) {
                double fade = 1.0;
                // Applies only to a tone that was cut. The factor falls from 1 to 1/128 over the
                // last 128 samples; with a room of just 100 samples it starts at 100/128.
                if (length < samples.size() && length - s <= kCutFadeSamples) {
                    fade = static_cast<double>(length - s) / kCutFadeSamples;
                }
                // Wrapping lets a tail that runs past the end sound at the start of the buffer, so
                // the loop repeats without a break.
                mix[(start + s) % loopSamples] += samples[s] * channel.volume * fade;
            }
        }
    }
    std::vector<std::int16_t> pcm = NormaliseToPcm16(mix, track.peakDecibels);
    // An empty result is taken as silence, which a track can reach by passing every earlier check
    // with patterns made only of rests.
    if (pcm.empty()) {
        throw SourceError(fmt::format("{}: the track is silent; give it some notes", track.file));
    }
    return pcm;
}

} // namespace tools
