#include "engine/data/FieldCodec.h"

#include <fmt/format.h>

namespace engine {

namespace {
float Number(const Json& json, DecodeContext& context, size_t index) {
    auto scope = context.Enter(index);
    return FieldCodec<float>::Decode(json[index], context);
}

float HexChannel(std::string_view hex, size_t at) {
    return static_cast<float>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)) / 255.0f;
}
} // namespace

namespace {
// Whole numbers as such (1000000, not 1e+06).
std::string Readable(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15) {
        return fmt::format("{:.0f}", value);
    }
    return fmt::format("{}", value);
}
} // namespace

std::string DescribeOutOfRange(double value, double min, double max) {
    return fmt::format("must be between {} and {}, found {}", Readable(min), Readable(max), Readable(value));
}

std::string DescribeNotWhole(double value) {
    return fmt::format("expected a whole number, found {}", Readable(value));
}

std::string DescribeNotPositive(double value) {
    return fmt::format("must be greater than 0, found {}", Readable(value));
}

std::string DescribeFound(const Json& value) {
    if (value.is_number()) {
        return value.dump();
    }
    if (value.is_string() && value.get_ref<const std::string&>().empty()) {
        return "an empty string";
    }
    return JsonTypeName(value);
}

Json FieldCodec<float>::Encode(float value) {
    return std::stod(fmt::format("{}", value));
}

void FailOutOfRange(double value, double min, double max, DecodeContext& context) {
    context.Fail(DescribeOutOfRange(value, min, max));
}

Vec2 FieldCodec<Vec2>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_array() || json.size() != 2) {
        context.Fail("expected [x, y], found " + JsonTypeName(json));
    }
    return {Number(json, context, 0), Number(json, context, 1)};
}

Vec3 FieldCodec<Vec3>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_array() || (json.size() != 2 && json.size() != 3)) {
        context.Fail("expected [x, y] or [x, y, z], found " + JsonTypeName(json));
    }
    return {Number(json, context, 0), Number(json, context, 1),
            json.size() == 3 ? Number(json, context, 2) : 0.0f};
}

Color FieldCodec<Color>::Decode(const Json& json, DecodeContext& context) {
    if (json.is_string()) {
        const auto text = json.get<std::string>();
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) {
            context.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + text + "\"");
        }
        const std::string_view hex(text);
        return {HexChannel(hex, 1), HexChannel(hex, 3), HexChannel(hex, 5),
                text.size() == 9 ? HexChannel(hex, 7) : 1.0f};
    }
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
        context.Fail("expected a colour [r, g, b, a] or \"#rrggbb\", found " + JsonTypeName(json));
    }
    return {Number(json, context, 0), Number(json, context, 1), Number(json, context, 2),
            json.size() == 4 ? Number(json, context, 3) : 1.0f};
}

} // namespace engine
