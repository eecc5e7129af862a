/*
 * Reads colours and palettes from JSON and resolves the colour names that shapes use. Reading
 * happens in two stages: ColourNameCodec checks only the form of a name and keeps its place in the
 * source, and Palette::Colour looks it up later, when the palette is at hand. A character the
 * palette lacks is therefore reported only at drawing, but still at the place where it was
 * written.
 */
#include "atlas/Palette.h"

#include <fmt/format.h>

namespace tools {

namespace {

std::optional<int> HexDigit(char c) {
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

std::optional<Rgba> ParseHexColour(std::string_view text) {
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::vector<int> digits;
    for (char c : text) {
        auto digit = HexDigit(c);
        if (!digit) {
            return std::nullopt;
        }
        // Each digit is stored as its value from 0 to 15, so upper and lower case give the same
        // colour.
        digits.push_back(*digit);
    }
    auto channel = [&](std::size_t i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
    // One digit stands for itself doubled: "a" is 10 * 17 = 170, the same as "aa", 10 * 16 + 10.
    auto shortChannel = [&](std::size_t i) { return static_cast<std::uint8_t>(digits[i] * 17); };
    switch (digits.size()) {
    case 3:
        return Rgba{shortChannel(0), shortChannel(1), shortChannel(2), 255};
    case 6:
        return Rgba{channel(0), channel(2), channel(4), 255};
    case 8:
        return Rgba{channel(0), channel(2), channel(4), channel(6)};
    // Other lengths are refused, including a lone "#" and the four-digit form.
    default:
        return std::nullopt;
    }
}

void Palette::Add(const Palette& other) {
    for (const auto& [symbol, colour] : other.m_colours) {
        m_colours[symbol] = colour;
    }
}

std::optional<Rgba> Palette::Find(char symbol) const {
    // Tested before the map, so the transparent characters work even with an empty palette.
    if (IsTransparent(symbol)) {
        return Rgba{};
    }
    auto it = m_colours.find(symbol);
    if (it == m_colours.end()) {
        return std::nullopt;
    }
    return it->second;
}

Rgba Palette::Colour(const ColourName& name) const {
    // One character can't be a hex colour, as "#" alone doesn't parse, so the length decides
    // between the two forms.
    if (name.value.size() == 1) {
        auto found = Find(name.value[0]);
        if (!found) {
            name.place.Fail(fmt::format("palette character '{}' is not defined", name.value));
        }
        return *found;
    }
    // Dereferenced without a check: a longer name must already have passed ColourNameCodec, which
    // accepts it only if it parses.
    return *ParseHexColour(name.value);
}

Palette PaletteCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    Palette palette;
    engine::detail::ForEachItem(json, context, [&](const std::string& key, const engine::Json& value) {
        auto scope = context.Enter(key);
        // The size counts bytes, so a character outside ASCII, which takes several bytes in UTF-8,
        // is refused as a key.
        if (key.size() != 1) {
            context.Fail(fmt::format("palette keys must be a single character, \"{}\" is not", key));
        }
        if (Palette::IsTransparent(key[0])) {
            context.Fail(fmt::format("'{}' always means transparent and cannot be given a colour", key));
        }
        const std::string text = engine::FieldCodec<std::string>::Decode(value, context);
        auto colour = ParseHexColour(text);
        if (!colour) {
            context.Fail(fmt::format("\"{}\" is not a colour; use #rgb, #rrggbb or #rrggbbaa", text));
        }
        // Relies on Fail not returning, as colour is empty when parsing failed.
        palette.Set(key[0], *colour);
    });
    return palette;
}

ColourName ColourNameCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    std::string text = engine::FieldCodec<std::string>::Decode(json, context);
    if (text.size() != 1 && !ParseHexColour(text)) {
        context.Fail(
            fmt::format("\"{}\" is not a colour; use a palette character, #rgb, #rrggbb or #rrggbbaa", text));
    }
    return {std::move(text), SourcePlace::Of(context)};
}

} // namespace tools
