#pragma once

#include "engine/core/Result.h"
#include "engine/data/Declarations.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Deeper nesting than any of the game's files needs (about 15 levels); the limit keeps everything
// that walks a parsed tree from running out of stack.
inline constexpr size_t kMaxJsonDepth = 100;

// Parses text in time linear in its size (nlohmann's own parser looks up every key of an ordered
// object among the keys before it). A key given twice keeps its last value. An error when the text is
// not JSON, nests deeper than kMaxJsonDepth or holds a number too large for a double, saying what and
// where (line and column).
Result<Json> ParseJsonText(std::string_view text);
// The same, but a problem becomes a DataError naming the file.
Json ParseJson(std::string_view text, const std::string& fileName);
// Reads and parses a whole file; a missing or unreadable file is a DataError too.
Json ReadJsonFile(const std::filesystem::path& path);

// A short name for a JSON value's type, for error messages.
std::string JsonTypeName(const Json& value);

// The whole number in T's range that a number holds: one without a fractional part. None for a
// fraction, an infinity or NaN, or a value outside T.
template <std::integral T> std::optional<T> WholeNumber(double number) {
    // Exclusive upper bound 2^digits: the largest T is not exact as a double for 64-bit types.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    const double lowest = std::is_signed_v<T> ? -limit : 0.0;
    if (!std::isfinite(number) || std::trunc(number) != number || number < lowest || number >= limit) {
        return std::nullopt;
    }
    return static_cast<T>(number);
}

// The same for a JSON value: an integer, or a number written with a zero fraction (7.0, as some tools
// and hand edits write a whole number). None for anything that is not a number.
template <std::integral T> std::optional<T> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        return std::in_range<T>(number) ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        return std::in_range<T>(number) ? std::optional<T>(static_cast<T>(number)) : std::nullopt;
    }
    if (value.is_number_float()) {
        return WholeNumber<T>(value.get<double>());
    }
    return std::nullopt;
}

} // namespace engine
