/*
 * Supplies the shared checks and fixed-size array readers for the field codecs, and the entry
 * point that parses a text and runs a decoder over it. Decoders report problems through the
 * DecodeContext, whose current place is set by the scopes they enter. DecodeSourceText turns the
 * resulting DataError into the SourceError the tools catch.
 */
#include "common/SourceFields.h"

#include <fmt/format.h>

namespace tools {

SourcePlace SourcePlace::Child(std::string_view part) const {
    return {file, fmt::format("{}/{}", path, part)};
}

void SourcePlace::Fail(const std::string& message) const {
    throw SourceError(engine::DataError(file, path, message).what());
}

void RequireWithin(double value, double min, double max, std::string_view key,
                   engine::DecodeContext& context) {
    if (value < min || value > max) {
        // The scope must still be open when Fail runs, so that the error is placed at key and not
        // at the enclosing object.
        auto scope = context.Enter(key);
        context.Fail(engine::DescribeOutOfRange(value, min, max));
    }
}

namespace {

// The numbers of an array of exactly count elements, each read by Codec.
template <class Codec, std::size_t Count>
std::array<typename Codec::Stored, Count> Numbers(const engine::Json& json, engine::DecodeContext& context,
                                                  std::string_view expected) {
    // The count is checked before any element is read, so [1, 2, 3] for a pair is reported as
    // "found 3 values" at the array itself.
    const std::size_t size = engine::detail::ArraySize(json, context);
    if (size != Count) {
        context.Fail(fmt::format("expected {}, found {} values", expected, size));
    }
    std::array<typename Codec::Stored, Count> numbers{};
    for (std::size_t i = 0; i < Count; ++i) {
        auto scope = context.Enter(i);
        numbers[i] = Codec::Decode(engine::detail::ArrayElement(json, i), context);
    }
    return numbers;
}

} // namespace

std::array<double, 2> PairCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    return Numbers<engine::FieldCodec<double>, 2>(json, context, "two numbers [a, b]");
}

std::array<int, 2> IntegerPairCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    return Numbers<engine::FieldCodec<int>, 2>(json, context, "two whole numbers [a, b]");
}

std::array<int, 4> RectCodec::Decode(const engine::Json& json, engine::DecodeContext& context) {
    // Elements are checked first, so a non-integer width is reported at its index, but a zero
    // width at the whole array.
    const auto rect = Numbers<engine::FieldCodec<int>, 4>(json, context, "[x, y, width, height]");
    if (rect[2] <= 0 || rect[3] <= 0) {
        context.Fail("width and height must be positive");
    }
    return rect;
}

namespace detail {

void DecodeSourceText(
    std::string_view text, const std::string& file,
    const std::function<void(const engine::Json& json, engine::DecodeContext& context)>& decode) {
    try {
        // The document and context live only for this call, so decode must copy out what it wants
        // to keep, as ReadSource does.
        const engine::Json json = engine::ParseJson(text, file);
        engine::DecodeContext context(file, nullptr);
        decode(json, context);
    } catch (const engine::DataError& error) {
        throw SourceError(error.what());
    }
}

} // namespace detail

} // namespace tools
