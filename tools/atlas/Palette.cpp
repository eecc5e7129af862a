/*
 * Parses hex colours and resolves the one-character symbols used in pixel rows and shapes.
 * Palette::add checks and stores entries, find looks up a single symbol, and colour accepts either
 * a symbol or a hex colour. A missing symbol is an empty result from find but an error from
 * colour.
 */
#include "atlas/Palette.h"

#include <fmt/format.h>

namespace dreamarena::tools {

namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

} // namespace

std::optional<Rgba> parseHexColour(std::string_view text) {
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::vector<int> digits;
    for (char c : text) {
        auto digit = hexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        digits.push_back(*digit);
    }
    auto channel = [&](std::size_t i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
    // Multiplying by 17 doubles the digit, so "#fa0" means "#ffaa00": 15 * 17 = 255 and 10 * 17 =
    // 170.
    auto shortChannel = [&](std::size_t i) { return static_cast<std::uint8_t>(digits[i] * 17); };
    // The digit count alone picks the format. Without alpha digits the colour is opaque, and other
    // lengths, such as four digits, are rejected.
    switch (digits.size()) {
    case 3:
        return Rgba{shortChannel(0), shortChannel(1), shortChannel(2), 255};
    case 6:
        return Rgba{channel(0), channel(2), channel(4), 255};
    case 8:
        return Rgba{channel(0), channel(2), channel(4), channel(6)};
    default:
        return std::nullopt;
    }
}

void Palette::add(const JsonNode& entries) {
    for (const auto& [key, value] : entries.members()) {
        // The size is counted in bytes, so a character that takes several bytes in UTF-8 is
        // refused as well.
        if (key.size() != 1) {
            value.fail(fmt::format("palette keys must be a single character, \"{}\" is not", key));
        }
        if (isTransparent(key[0])) {
            value.fail(fmt::format("'{}' always means transparent and cannot be given a colour", key));
        }
        auto colour = parseHexColour(value.string());
        if (!colour) {
            value.fail(fmt::format("\"{}\" is not a colour; use #rgb, #rrggbb or #rrggbbaa", value.string()));
        }
        colours_[key[0]] = *colour;
    }
}

std::optional<Rgba> Palette::find(char symbol) const {
    // Transparent symbols are answered without the map, so they work even with an empty palette.
    if (isTransparent(symbol)) {
        return Rgba{};
    }
    auto it = colours_.find(symbol);
    if (it == colours_.end()) {
        return std::nullopt;
    }
    return it->second;
}

Rgba Palette::colour(const JsonNode& value) const {
    std::string text = value.string();
    // One character is always a symbol. This cannot hide a hex colour, as the shortest of those
    // has four characters.
    if (text.size() == 1) {
        auto found = find(text[0]);
        if (!found) {
            value.fail(fmt::format("palette character '{}' is not defined", text));
        }
        return *found;
    }
    auto colour = parseHexColour(text);
    if (!colour) {
        value.fail(
            fmt::format("\"{}\" is not a colour; use a palette character, #rgb, #rrggbb or #rrggbbaa", text));
    }
    return *colour;
}

} // namespace dreamarena::tools
