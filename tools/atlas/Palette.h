#pragma once

#include "atlas/Image.h"
#include "common/SourceFields.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Rgba> ParseHexColour(std::string_view text);

// A colour as a shape writes it: a palette character, looked up once the sprite's palette is known,
// or a hex colour.
using ColourName = Placed<std::string>;

// Single characters standing for colours in pixel rows. '.' and ' ' always mean transparent.
class Palette {
public:
    // Adds the entries of other, replacing those with the same character.
    void Add(const Palette& other);
    void Set(char symbol, Rgba colour) { m_colours[symbol] = colour; }

    std::optional<Rgba> Find(char symbol) const;
    // The colour a shape names; a palette character the palette lacks is an error at its place.
    Rgba Colour(const ColourName& name) const;

    static bool IsTransparent(char symbol) { return symbol == '.' || symbol == ' '; }

private:
    std::map<char, Rgba> m_colours;
};

// A palette object such as {"k": "#1a1c2c", "w": "#f4f4f4"}: single-character keys, hex colours.
struct PaletteCodec : engine::ValueCodec<Palette> {
    static Palette Decode(const engine::Json& json, engine::DecodeContext& context);
};

// A palette character or a hex colour, checked for its form when read.
struct ColourNameCodec : engine::ValueCodec<ColourName> {
    static ColourName Decode(const engine::Json& json, engine::DecodeContext& context);
};

} // namespace tools
