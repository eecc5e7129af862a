/*
 * Follows sounds from JSON text to WAV bytes: a definition is parsed, rendered to 16-bit samples
 * and, in some tests, encoded. One shared two-voice definition serves the length, peak and
 * repeatability tests, while others go straight to note names, envelope levels and a single tone.
 * Faulty definitions sit in a table and run through one parameterised test that looks for expected
 * pieces of the error text.
 */
#include "audio/SoundEffect.h"

#include "ErrorMatchers.h"
#include "audio/Note.h"
#include "audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace tools {
namespace {

// Builds the value lowest byte first, as WAV stores it. The top byte is widened to unsigned before
// the shift, since a promoted int would reach its sign bit from 0x80 up. Indexing is unchecked, so
// the caller must first confirm the buffer's size.
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8U) | (bytes[at + 2] << 16U) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24U);
}

std::uint16_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8U));
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Works in int because the magnitude of -32768 is 32768, one more than a 16-bit sample can hold.
// An empty buffer gives 0.
int PeakOf(const std::vector<std::int16_t>& pcm) {
    int peak = 0;
    for (std::int16_t s : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

constexpr const char* kLayeredZap = R"({"peak": -3, "voices": [
    {"wave": "square", "frequency": [1200, 300], "duty": [0.5, 0.2], "duration": 0.15,
     "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0.4, "release": 0.05}},
    {"wave": "noise", "start": 0.05, "duration": 0.2, "lowpass": [6000, 500], "volume": 0.6}]})";

// C#4 and Db4 must give the same pitch, and A5 twice that of A4. The rejected names include a
// letter past G, a missing octave, a two-digit octave and lower case.
TEST(NoteNames, MapToEqualTemperedPitches) {
    struct Case {
        const char* name;
        double hz;
    };
    for (Case c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.6256}, Case{"C#4", 277.1826},
                   Case{"Db4", 277.1826}, Case{"Bb3", 233.0819}, Case{"E2", 82.4069}, Case{"B0", 30.8677}}) {
        auto hz = NoteFrequency(c.name);
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.001) << c.name;
    }
    for (const char* bad : {"H4", "A", "A#", "C#10", "c4", "4A", ""}) {
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
    }
}

// With these settings 0.05 s is halfway up the attack (0.5), and 0.15 s is halfway down from 1 to
// the sustain level (0.75). A gate of 1.0 starts the release there, so at 1.1 s half of its 0.2 s
// has passed and 0.5 has fallen to 0.25.
TEST(Envelope, RisesDecaysSustainsAndReleases) {
    Envelope envelope{0.1, 0.1, 0.5, 0.2};
    struct Case {
        double t;
        double gate;
        double level;
    };
    for (Case c : {Case{0.0, 1.0, 0.0}, Case{0.05, 1.0, 0.5}, Case{0.15, 1.0, 0.75}, Case{0.6, 1.0, 0.5},
                   Case{1.1, 1.0, 0.25}, Case{1.3, 1.0, 0.0},
                   // Released during the attack: the release starts from the level reached so far.
                   Case{0.05, 0.05, 0.5}, Case{0.15, 0.05, 0.25}}) {
        EXPECT_NEAR(envelope.Level(c.t, c.gate), c.level, 1e-9) << "t=" << c.t << " gate=" << c.gate;
    }
}

TEST(SoundEffect, WavHasAValidHeaderAndTheLengthOfItsLongestVoice) {
    SoundEffect effect = ParseSoundEffect(kLayeredZap, "Zap.json");
    std::vector<std::int16_t> pcm = RenderSoundEffect(effect, "Zap");
    // The noise voice starts at 0.05 s and lasts 0.2 s.
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(0.25 * 44100)));

    std::vector<std::uint8_t> wav = EncodeWav(pcm);
    // For 11025 samples this is 44 + 22050 = 22094 bytes. The check is fatal because the reads
    // below index the header unchecked.
    ASSERT_EQ(wav.size(), 44 + pcm.size() * 2);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 8 less than the file: 22086
    // here.
    EXPECT_EQ(Read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(Read32(wav, 16), 16U);
    EXPECT_EQ(Read16(wav, 20), 1U) << "PCM";
    EXPECT_EQ(Read16(wav, 22), 1U) << "mono";
    EXPECT_EQ(Read32(wav, 24), 44100U);
    EXPECT_EQ(Read32(wav, 28), 88200U) << "byte rate";
    EXPECT_EQ(Read16(wav, 32), 2U) << "block align";
    EXPECT_EQ(Read16(wav, 34), 16U) << "bits per sample";
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(Read32(wav, 40), pcm.size() * 2);
    std::int16_t first = 0;
    std::memcpy(&first, wav.data() + 44, 2);
    EXPECT_EQ(first, pcm[0]);
}

TEST(SoundEffect, PeaksAtTheRequestedLevelWithoutClipping) {
    for (double peak : {-3.0, -12.0}) {
        SoundEffect effect = ParseSoundEffect(kLayeredZap, "Zap.json");
        // Replaces the -3 from the JSON, so the second pass shows that the level follows this
        // field. The expected peaks are about 23197 at -3 dB and 8231 at -12 dB.
        effect.peakDecibels = peak;
        int loudest = PeakOf(RenderSoundEffect(effect, "Zap"));
        EXPECT_NEAR(loudest, 32767.0 * std::pow(10.0, peak / 20.0), 2.0) << peak << " dBFS";
    }
}

TEST(SoundEffect, RenderingIsDeterministicAndNoiseIsSeededByName) {
    SoundEffect effect = ParseSoundEffect(kLayeredZap, "Zap.json");
    EXPECT_EQ(EncodeWav(RenderSoundEffect(effect, "Zap")), EncodeWav(RenderSoundEffect(effect, "Zap")));
    EXPECT_NE(RenderSoundEffect(effect, "Zap"), RenderSoundEffect(effect, "Zip"));
}

TEST(SoundEffect, SweepsMoveThePitch) {
    // A rising square sweep crosses zero more often at its end than at its start.
    SoundEffect effect = ParseSoundEffect(
        R"({"voices": [{"wave": "square", "frequency": ["A3", "A6"], "duration": 0.4, "envelope": {"release": 0}}]})",
        "Rise.json");
    std::vector<std::int16_t> pcm = RenderSoundEffect(effect, "Rise");
    // Counts sign changes between neighbouring samples, with 0 taken as positive. Starting at from
    // + 1 keeps i - 1 inside the range.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int count = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            count += (pcm[i - 1] < 0) != (pcm[i] < 0) ? 1 : 0;
        }
        return count;
    };
    std::size_t tenth = pcm.size() / 10;
    int early = crossings(0, tenth);
    int late = crossings(pcm.size() - tenth, pcm.size());
    // A3 to A6 is 220 to 1760 Hz, three octaves, so the first tenth covers 0.3 octave and averages
    // near 220 * 2^0.15 = 244 Hz. Two crossings per cycle over 0.04 s give about 19.5. A sweep
    // linear in hertz would give about 24 and miss the tolerance.
    EXPECT_NEAR(early, 2 * 220 * 0.04 * std::exp2(0.15), 3);
    // The last tenth centres on 2.85 octaves above the start, near 1586 Hz, which makes about 127
    // crossings.
    EXPECT_GT(late, 6 * early);
}

TEST(Tone, SquareWavesOfAnyDutyAverageZero) {
    // A DC offset would thump when a sound starts and stops and would waste headroom.
    for (double duty : {0.125, 0.25, 0.5, 0.75}) {
        Tone tone;
        tone.wave = Waveform::Square;
        tone.frequency = Ramp{441.0, 441.0};
        tone.duty = Ramp{duty, duty};
        // Holds the level at 1 for the whole tone, so no fade can mask an offset.
        tone.envelope = Envelope{0.0, 0.0, 1.0, 0.0};
        std::vector<double> samples = RenderTone(tone, std::nullopt, 0.1, 1);
        double sum = 0.0;
        for (double s : samples) {
            sum += s;
        }
        // One sample of rounding per period is allowed; an uncorrected pulse would average 2 * duty - 1.
        EXPECT_NEAR(sum / static_cast<double>(samples.size()), 0.0, 0.05) << "duty " << duty;
    }
}

struct BadSound {
    const char* label;
    const char* source;
    std::vector<std::string> fragments;
};

class BadSoundDefinition : public testing::TestWithParam<BadSound> {};

// The fragments are copied because the parameter is const, and the file name is added since each
// message must contain it. Parsing and rendering share the lambda, so the error may come from
// either step.
TEST_P(BadSoundDefinition, NamesTheFileThePlaceAndTheProblem) {
    std::vector<std::string> fragments = GetParam().fragments;
    fragments.emplace_back("Boom.json");
    ExpectSourceError([&] { RenderSoundEffect(ParseSoundEffect(GetParam().source, "Boom.json"), "Boom"); },
                      fragments);
}

// Each row expects a JSON path in the message, except "Silent", which asks only for that word.
// "UnknownOscillator" also wants "triangle", so the message has to offer a valid choice. "lowPass"
// differs from the accepted "lowpass" only in case, so field names must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundDefinition,
    testing::Values(
        BadSound{"UnknownOscillator",
                 R"({"voices": [{"wave": "sawtooth", "frequency": 440, "duration": 0.1}]})",
                 {"/voices/0/wave", "unknown oscillator \"sawtooth\"", "triangle"}},
        BadSound{"MissingFrequency",
                 R"({"voices": [{"wave": "sine", "duration": 0.1}]})",
                 {"/voices/0", "needs a \"frequency\""}},
        BadSound{"BadNoteName",
                 R"({"voices": [{"wave": "sine", "frequency": ["C5", "H5"], "duration": 0.1}]})",
                 {"/voices/0/frequency/1", "\"H5\""}},
        BadSound{"MissingDuration", R"({"voices": [{"wave": "noise"}]})", {"/voices/0", "\"duration\""}},
        BadSound{"ReleaseLongerThanVoice",
                 R"({"voices": [{"wave": "noise", "duration": 0.1, "envelope": {"release": 0.3}}]})",
                 {"/voices/0/envelope/release", "longer than the voice"}},
        BadSound{"DutyOnSine",
                 R"({"voices": [{"wave": "sine", "frequency": 440, "duty": 0.25, "duration": 0.1}]})",
                 {"/voices/0/duty", "square"}},
        BadSound{"PeakAboveFullScale",
                 R"({"peak": 2, "voices": [{"wave": "noise", "duration": 0.1}]})",
                 {"/peak", "must be between -60 and 0, found 2"}},
        BadSound{"NoVoices", R"({"voices": []})", {"/voices", "at least one voice"}},
        BadSound{"DurationTooLong",
                 R"({"voices": [{"wave": "noise", "duration": 100}]})",
                 {"/voices/0", "\"duration\" should be a length in seconds from 0.001 to 60, found 100"}},
        BadSound{"VolumeOfWrongType",
                 R"({"voices": [{"wave": "noise", "duration": 0.1, "volume": "loud"}]})",
                 {"/voices/0/volume", "expected a number, found a string"}},
        BadSound{
            "VibratoWithoutDepth",
            R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1, "vibrato": {"rate": 5}}]})",
            {"/voices/0/vibrato", "\"depth\" is missing"}},
        BadSound{"ArpeggioWithoutSteps",
                 R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 0.1,
                                 "arpeggio": {"rate": 10, "semitones": []}}]})",
                 {"/voices/0/arpeggio/semitones", "at least one step"}},
        BadSound{"Silent", R"({"voices": [{"wave": "noise", "duration": 0.1, "volume": 0}]})", {"silent"}},
        BadSound{"MisspeltKey",
                 R"({"voices": [{"wave": "noise", "duration": 0.1, "lowPass": 300}]})",
                 {"/voices/0/lowPass", "unknown field \"lowPass\""}}),
    [](const testing::TestParamInfo<BadSound>& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace tools
