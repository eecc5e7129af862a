#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 as RFC 3629 has it, which is what the JSON writer and the text renderer accept: no overlong
// forms, no surrogates, nothing above U+10FFFF.

// The length in bytes of the character that starts at text[at]; 0 when the bytes there are not a
// whole valid character.
size_t Utf8CharacterLength(std::string_view text, size_t at);

bool IsValidUtf8(std::string_view text);

// Where the character after the one at text[at] starts: past at and any continuation bytes after it
// (at most text.size()). It steps over bytes that are not valid UTF-8 one character at a time, so that
// text from anywhere can be cut between characters.
size_t NextCharacterStart(std::string_view text, size_t at);

// The text without the bytes that are not part of a valid character.
std::string ValidUtf8Only(std::string_view text);

} // namespace engine
