#pragma once

#include "common/SourceError.h"
#include "common/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the tools read their JSON sources: each format declares its records' fields (engine/data's
// RecordFields), as the game's data files do, and the game's decoding names the file and the place of
// every problem. What follows is what the tools' formats share.
namespace tools {

// Where a value was read: the file and the place inside it ("/sprites/3/rows/5").
struct SourcePlace {
    std::string file;
    std::string path;

    static SourcePlace Of(const engine::DecodeContext& context) { return {context.File(), context.Path()}; }
    SourcePlace Child(std::string_view part) const;
    SourcePlace Child(std::size_t index) const { return Child(std::to_string(index)); }
    // "<file> at <path>", as the game's data errors name a place.
    std::string Where() const { return engine::DataError::Place(file, path); }
    // Throws SourceError "<file> at <path>: <message>".
    [[noreturn]] void Fail(const std::string& message) const;
};

// A value with its place, for the problems that show only once more is known than the value itself
// (a palette character, once the sprite's palette is; a pattern's name, once the track's patterns are).
template <class V> struct Placed {
    V value{};
    SourcePlace place;
};

// Reads a value as Codec does and keeps its place.
template <class Codec> struct PlacedCodec : engine::ValueCodec<Placed<typename Codec::Stored>> {
    static Placed<typename Codec::Stored> Decode(const engine::Json& json, engine::DecodeContext& context) {
        return {Codec::Decode(json, context), SourcePlace::Of(context)};
    }
};

// A value that may be left out, read as Codec reads it when it is there.
using engine::OptionalCodec;

// Bounds of a number field: .Field("volume", &Voice::volume, Within<kVolumeRange>).
struct NumberRange {
    double min;
    double max;
};

// "must be between <min> and <max>, found <value>" unless the value lies within the range.
template <const NumberRange& Range, class V> std::string Within(const V& value) {
    const auto number = static_cast<double>(value);
    return number >= Range.min && number <= Range.max
               ? std::string()
               : engine::DescribeOutOfRange(number, Range.min, Range.max);
}

// Fails at the place of key, inside the value at hand, unless value lies within [min, max]: for a
// bound that depends on another field (a panel's radius and its size).
void RequireWithin(double value, double min, double max, std::string_view key,
                   engine::DecodeContext& context);

// Two numbers [a, b], such as a position or a pivot.
struct PairCodec : engine::ValueCodec<std::array<double, 2>> {
    static std::array<double, 2> Decode(const engine::Json& json, engine::DecodeContext& context);
};

// Two whole numbers [a, b], such as a size in pixels.
struct IntegerPairCodec : engine::ValueCodec<std::array<int, 2>> {
    static std::array<int, 2> Decode(const engine::Json& json, engine::DecodeContext& context);
};

// [x, y, width, height] in whole pixels, with a positive width and height.
struct RectCodec : engine::ValueCodec<std::array<int, 4>> {
    static std::array<int, 4> Decode(const engine::Json& json, engine::DecodeContext& context);
};

// A list of values, each read by Codec.
template <class Codec> struct ListCodec : engine::ValueCodec<std::vector<typename Codec::Stored>> {
    static std::vector<typename Codec::Stored> Decode(const engine::Json& json,
                                                      engine::DecodeContext& context) {
        const std::size_t size = engine::detail::ArraySize(json, context);
        std::vector<typename Codec::Stored> values;
        values.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            auto scope = context.Enter(i);
            values.push_back(Codec::Decode(engine::detail::ArrayElement(json, i), context));
        }
        return values;
    }
};

// An object of values by name, each read by Codec, kept in name order.
template <class Codec>
struct MapCodec : engine::ValueCodec<std::map<std::string, typename Codec::Stored, std::less<>>> {
    static std::map<std::string, typename Codec::Stored, std::less<>> Decode(const engine::Json& json,
                                                                             engine::DecodeContext& context) {
        std::map<std::string, typename Codec::Stored, std::less<>> values;
        engine::detail::ForEachItem(json, context, [&](const std::string& key, const engine::Json& value) {
            auto scope = context.Enter(key);
            values.insert_or_assign(key, Codec::Decode(value, context));
        });
        return values;
    }
};

// A list that must hold at least one value; Needs says so ("a sound needs at least one voice").
template <class Codec, const char* Needs>
struct NonEmptyListCodec : engine::ValueCodec<std::vector<typename Codec::Stored>> {
    static std::vector<typename Codec::Stored> Decode(const engine::Json& json,
                                                      engine::DecodeContext& context) {
        auto values = ListCodec<Codec>::Decode(json, context);
        if (values.empty()) {
            context.Fail(Needs);
        }
        return values;
    }
};

namespace detail {
// Parses text as the game parses its data and hands the document to decode; a problem anywhere becomes
// a SourceError naming the file and the place.
void DecodeSourceText(
    std::string_view text, const std::string& file,
    const std::function<void(const engine::Json& json, engine::DecodeContext& context)>& decode);
} // namespace detail

// The whole of a source file's text read as Codec reads it, e.g.
// ReadSource<engine::FieldCodec<SpriteFile>>(text, "enemies.json").
template <class Codec> typename Codec::Stored ReadSource(std::string_view text, const std::string& file) {
    std::optional<typename Codec::Stored> value;
    detail::DecodeSourceText(text, file, [&](const engine::Json& json, engine::DecodeContext& context) {
        value = Codec::Decode(json, context);
    });
    return std::move(*value);
}

template <class Codec> typename Codec::Stored LoadSource(const std::filesystem::path& path) {
    return ReadSource<Codec>(ReadTextFile(path), path.string());
}

} // namespace tools
