/*
 * Checks how a music source in JSON becomes notes and then samples. ParseMusicTrack reads the
 * patterns token by token and joins them in the order of each channel's sequence; RenderMusicTrack
 * turns the result into 16-bit samples for exactly one loop. The tests of release tails don't
 * compare waveforms but the peak in chosen stretches, measured in steps. Track builds the source
 * text for nearly all cases, so a test spells out only its patterns, its channels and, if needed,
 * its instruments.
 */
#include "audio/MusicTrack.h"

#include "ErrorMatchers.h"
#include "audio/Note.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace tools {
namespace {

// 120 beats per minute, 4 steps per beat: one step is 0.125 s.
std::string Track(const std::string& patterns, const std::string& channels,
                  const std::string& instruments =
                      R"("lead": {"wave": "square"}, "kick": {"wave": "sine", "frequency": [150, 40]})") {
    // The arguments go inside the braces and brackets written here, so callers pass bare members
    // for patterns and instruments, and objects separated by commas for channels. Passing
    // instruments replaces both default ones.
    return R"({"tempo": 120, "stepsPerBeat": 4, "instruments": {)" + instruments + R"(}, "patterns": {)" +
           patterns + R"(}, "channels": [)" + channels + "]}";
}

TEST(MusicTrack, PatternsBecomeNotesWithHoldsRestsAndRepeats) {
    // A "|" takes no step, so "a" has 8 steps and "b" has 4: 8 + 8 + 4 = 20 steps, or 2.5 s. Each
    // "-" makes the sounding note one step longer, "." ends it and "x" plays the instrument at its
    // own pitch.
    MusicTrack parsed =
        ParseMusicTrack(Track(R"("a": "C5 - - . | E5 . x -", "b": "- G5 . .")",
                              R"({"instrument": "kick", "volume": 0.5, "sequence": ["a*2", "b"]})"),
                        "Song.json");
    EXPECT_DOUBLE_EQ(parsed.stepSeconds, 0.125);
    EXPECT_EQ(parsed.steps, 20);
    EXPECT_DOUBLE_EQ(parsed.Seconds(), 2.5);
    const auto& notes = parsed.channels.at(0).notes;
    // Stops the test on a wrong count, because the loop below uses the same index for the expected
    // array of seven.
    ASSERT_EQ(notes.size(), 7U);
    struct Expected {
        int step;
        int length;
        const char* note; // nullptr: the instrument's own pitch
    };
    // "b" opens with a hold, which lengthens the "x" that closes the second "a".
    const Expected expected[] = {{0, 3, "C5"},  {4, 1, "E5"},     {6, 2, nullptr}, {8, 3, "C5"},
                                 {12, 1, "E5"}, {14, 3, nullptr}, {17, 1, "G5"}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].step, expected[i].step) << "note " << i;
        EXPECT_EQ(notes[i].length, expected[i].length) << "note " << i;
        if (expected[i].note) {
            ASSERT_TRUE(notes[i].frequency) << "note " << i;
            EXPECT_DOUBLE_EQ(*notes[i].frequency, *NoteFrequency(expected[i].note)) << "note " << i;
        } else {
            EXPECT_FALSE(notes[i].frequency) << "note " << i;
        }
    }
}

TEST(MusicTrack, RendersExactlyOneLoop) {
    MusicTrack parsed = ParseMusicTrack(
        Track(R"("a": "C4 - E4 - G4 - . .")", R"({"instrument": "lead", "sequence": ["a*3"]})"), "Song.json");
    std::vector<std::int16_t> pcm = RenderMusicTrack(parsed, "Song");
    // Three times 8 steps are 24 steps of 0.125 s, which is 3 s or 132300 samples. A release tail
    // added after the last step would make the buffer longer and fail here.
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(std::lround(24 * 0.125 * 44100)));
    EXPECT_EQ(pcm, RenderMusicTrack(parsed, "Song")) << "deterministic";
}

TEST(MusicTrack, TailsPastTheEndOfTheLoopContinueAtItsStart) {
    // A single long-released note on the last step: its release has to be heard at the loop's start.
    MusicTrack parsed =
        ParseMusicTrack(Track(R"("a": ". . . . . . . A4")", R"({"instrument": "pad", "sequence": ["a"]})",
                              R"("pad": {"wave": "sine", "envelope": {"attack": 0, "release": 0.3}})"),
                        "Song.json");
    // The loop is 1 s long and the note ends with it. The release of 0.3 s then covers the first
    // 2.4 steps, so steps 3 to 6 have to be exactly silent.
    std::vector<std::int16_t> pcm = RenderMusicTrack(parsed, "Song");
    auto loudness = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        }
        return peak;
    };
    const std::size_t step = pcm.size() / 8;
    EXPECT_GT(loudness(0, step / 2), 8000) << "release wrapped to the start";
    EXPECT_EQ(loudness(3 * step, 7 * step), 0) << "silence between the tail and the note";
}

TEST(MusicTrack, ANewNoteCutsThePreviousTail) {
    // One second of release: when the second note starts, the first is still at about 60%.
    MusicTrack parsed = ParseMusicTrack(
        Track(R"("a": "A4 . . . A4 . . . | . . . . . . . .")", R"({"instrument": "pad", "sequence": ["a"]})",
              R"("pad": {"wave": "sine", "envelope": {"attack": 0, "release": 1}})"),
        "Song.json");
    // The first note is released at 0.125 s and the second starts at 0.5 s. The second one's
    // release is over by 1.625 s, before the loop ends at 2 s, so no tail wraps round onto the
    // first note.
    std::vector<std::int16_t> pcm = RenderMusicTrack(parsed, "Song");
    auto loudness = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        }
        return peak;
    };
    const std::size_t step = pcm.size() / 16;
    // Leaves out 200 samples, about 4.5 ms, on each side of the change, so neither peak is taken
    // from the switch between the notes.
    int before = loudness(3 * step, 4 * step - 200);
    int after = loudness(4 * step + 200, 5 * step);
    // Replaced, the second note is 1 / 0.6 times as loud as the tail before it; stacked on the tail it
    // would be 1.6 / 0.6 times as loud.
    EXPECT_GT(after, 1.3 * before);
    EXPECT_LT(after, 2.0 * before);
}

// One broken source. The label ends the generated test's name, so it must be unique among the
// cases and hold only letters, digits or underscores.
struct BadTrack {
    const char* label;
    std::string source;
    std::vector<std::string> fragments;
};

class BadMusicTrack : public testing::TestWithParam<BadTrack> {};

TEST_P(BadMusicTrack, NamesTheFileThePlaceAndTheProblem) {
    std::vector<std::string> fragments = GetParam().fragments;
    // Every error has to name the file, so its name is added here and not in each case.
    fragments.emplace_back("Boss.json");
    ExpectSourceError([&] { ParseMusicTrack(GetParam().source, "Boss.json"); }, fragments);
}

// Steps and list positions in the messages count from 0: in "C4 . Q4 ." the bad token is step 2.
// "b*3" gives 3 * 2 = 6 steps against the 4 of "a". In "C4 . - ." the rest has already ended the
// note, so the hold has nothing to lengthen, and "| |" has bars but no steps. Two cases write out
// the whole source, since Track always adds a tempo and an instruments object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMusicTrack,
    testing::Values(
        BadTrack{
            "ChannelsOfDifferentLength",
            Track(
                R"("a": "C4 . . .", "b": "C4 .")",
                R"({"instrument": "lead", "sequence": ["a"]}, {"instrument": "lead", "sequence": ["b*3"]})"),
            {"/channels/1/sequence", "6 steps", "first one lasts 4"}},
        BadTrack{"BadToken",
                 Track(R"("a": "C4 . Q4 .")", R"({"instrument": "lead", "sequence": ["a"]})"),
                 {"/patterns/a", "step 2", "\"Q4\""}},
        BadTrack{"UnknownPattern",
                 Track(R"("a": "C4")", R"({"instrument": "lead", "sequence": ["a", "chorus"]})"),
                 {"/channels/0/sequence/1", "no pattern \"chorus\""}},
        BadTrack{"BadRepeat",
                 Track(R"("a": "C4")", R"({"instrument": "lead", "sequence": ["a*0"]})"),
                 {"/channels/0/sequence/0", "a*0"}},
        BadTrack{"UnknownInstrument",
                 Track(R"("a": "C4")", R"({"instrument": "flute", "sequence": ["a"]})"),
                 {"/channels/0/instrument", "\"flute\""}},
        BadTrack{"HoldWithNothingPlaying",
                 Track(R"("a": "C4 . - .")", R"({"instrument": "lead", "sequence": ["a"]})"),
                 {"/channels/0/sequence/0", "step 2"}},
        BadTrack{"HitOnAnInstrumentWithoutPitch",
                 Track(R"("a": "x . . .")", R"({"instrument": "lead", "sequence": ["a"]})"),
                 {"/channels/0/sequence/0", "\"lead\" has no frequency"}},
        BadTrack{"MissingTempo",
                 R"({"instruments": {"lead": {"wave": "square"}}, "patterns": {"a": "C4"},
                      "channels": [{"instrument": "lead", "sequence": ["a"]}]})",
                 {"\"tempo\" is missing"}},
        BadTrack{"InstrumentsNotAnObject",
                 R"({"tempo": 120, "instruments": [], "patterns": {}, "channels": []})",
                 {"/instruments", "expected an object of keys, found an array"}},
        BadTrack{"EmptyPattern",
                 Track(R"("a": "| |")", R"({"instrument": "lead", "sequence": ["a"]})"),
                 {"/patterns/a", "at least one step"}},
        BadTrack{"MisspeltChannelKey",
                 Track(R"("a": "C4")", R"({"instrument": "lead", "sequnce": ["a"]})"),
                 {"/channels/0/sequnce", "unknown field \"sequnce\""}},
        BadTrack{"DutyOnASineInstrument",
                 Track(R"("a": "C4")", R"({"instrument": "lead", "sequence": ["a"]})",
                       R"("lead": {"wave": "sine", "duty": 0.25})"),
                 {"/instruments/lead/duty", "square"}},
        BadTrack{"BadOscillatorInInstrument",
                 Track(R"("a": "C4")", R"({"instrument": "lead", "sequence": ["a"]})",
                       R"("lead": {"wave": "pulse"})"),
                 {"/instruments/lead/wave", "unknown oscillator \"pulse\""}}),
    [](const testing::TestParamInfo<BadTrack>& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace tools
