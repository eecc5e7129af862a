/*
 * Checks and walks UTF-8 text byte by byte. Utf8CharacterLength holds the strict rules, and both
 * IsValidUtf8 and ValidUtf8Only advance by what it returns. NextCharacterStart does not use it and
 * looks only at continuation bits, so it also moves through malformed text.
 */
#include "engine/core/Utf8.h"

namespace engine {

size_t Utf8CharacterLength(std::string_view text, size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    // Past the end this reads 0, which is no continuation byte and lies below every allowed second
    // byte, so a cut-off character fails the ordinary checks.
    const auto byte = [&](size_t offset) {
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0u;
    };
    const auto continuation = [&](size_t offset) { return (byte(offset) & 0xC0u) == 0x80u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead: it rules out overlong forms (E0, F0), surrogates
    // (ED) and code points above U+10FFFF (F4).
    unsigned low = 0x80;
    unsigned high = 0xBF;
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Stray continuation bytes, C0 and C1 (only overlong forms) and F5 upwards cannot start a
        // character.
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t offset = 2; offset < length; ++offset) {
        if (!continuation(offset)) {
            return 0;
        }
    }
    return length;
}

size_t NextCharacterStart(std::string_view text, size_t at) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) {
        ++at;
    }
    return at;
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8CharacterLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string ValidUtf8Only(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8CharacterLength(text, at);
        valid.append(text.substr(at, length));
        // Skipping one byte after a failure keeps the loop moving and finds the next good
        // character: E2 82 41 drops two bytes and keeps 41.
        at += length == 0 ? 1 : length;
    }
    return valid;
}

} // namespace engine
