/*
 * Reads a letter, an optional accidental and one octave digit, turns them into a semitone number
 * and that into a frequency; other text gives an empty result.
 */
#include "audio/Note.h"

#include <cmath>

namespace tools {

std::optional<double> NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) {
        return std::nullopt;
    }
    // Semitones above C within an octave, for C D E F G A B.
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};
    char letter = name[0];
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semitone = kLetterSemitones[letter - 'A'];
    std::size_t next = 1;
    if (name[next] == '#') {
        ++semitone;
        ++next;
    } else if (name[next] == 'b') {
        --semitone;
        ++next;
    }
    // The length is tested first because for "C#" next is 2, already past the end.
    if (next + 1 != name.size() || name[next] < '0' || name[next] > '9') {
        return std::nullopt;
    }
    int octave = name[next] - '0';
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 69, hence 440 Hz.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace tools
