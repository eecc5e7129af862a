#pragma once

#include "atlas/Image.h"
#include "common/JsonNode.h"

#include <map>
#include <optional>
#include <string_view>

namespace tools {

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Rgba> ParseHexColour(std::string_view text);

// Single characters standing for colours in pixel rows. '.' and ' ' always mean transparent.
class Palette {
public:
    // Adds or replaces the entries of a palette object such as {"k": "#1a1c2c", "w": "#f4f4f4"}.
    void Add(const JsonNode& entries);

    std::optional<Rgba> Find(char symbol) const;
    // A colour value in a shape: a hex colour or a palette character.
    Rgba Colour(const JsonNode& value) const;

    static bool IsTransparent(char symbol) { return symbol == '.' || symbol == ' '; }

private:
    std::map<char, Rgba> m_colours;
};

} // namespace tools
