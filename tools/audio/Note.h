#pragma once

#include <optional>
#include <string_view>

namespace tools {

// Equal-tempered pitch of a note name such as "A4" (440 Hz), "C#5", "Eb3"; nothing when the text is
// not a note. Octaves run 0-9, C4 is middle C.
std::optional<double> NoteFrequency(std::string_view name);

} // namespace tools
