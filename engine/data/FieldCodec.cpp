/*
 * Checks JSON values and converts them to the plain types that fields hold, writes such values
 * back, and reads and writes whole records. The scalar codecs do the type and range checks;
 * vectors and colours are built on the float codec, and the detail functions serve the templates
 * in the header. RecordFieldList ties these together: fields are added once, then Read hands each
 * key to its field's reader and Write asks each field's writer. Failures are thrown as DataError
 * with the path the context holds at that moment, so scopes must be open while a value is decoded.
 */
#include "engine/data/FieldCodec.h"

#include "engine/data/Json.h"

#include <cassert>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace engine {

namespace {
// Enters the index first, so that a bad second element is reported at, say, /m_offset/1 rather
// than at the whole array.
float Number(const Json& json, DecodeContext& context, size_t index) {
    auto scope = context.Enter(index);
    return FieldCodec<float>::Decode(json[index], context);
}

// Two hex digits to a fraction of 255: "80" is 128, about 0.502. The caller must have checked the
// digits, since std::stoi throws exceptions of its own, not a DataError.
float HexChannel(std::string_view hex, size_t at) {
    return static_cast<float>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)) / 255.0f;
}
} // namespace

namespace {
// Whole numbers as such (1000000, not 1e+06).
std::string Readable(double value) {
    // Below 1e15 a double still holds every whole number exactly, so printing without decimals
    // loses nothing. Larger, fractional and non-finite values take the default form.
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
    // Named apart from other strings, because "found a string" would not explain why a field that
    // expects text refused it.
    if (value.is_string() && value.get_ref<const std::string&>().empty()) {
        return "an empty string";
    }
    return JsonTypeName(value);
}

namespace {
[[noreturn]] void FailOutOfRange(double value, double min, double max, DecodeContext& context) {
    context.Fail(DescribeOutOfRange(value, min, max));
}
} // namespace

bool FieldCodec<bool>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_boolean()) {
        context.Fail("expected true or false, found " + JsonTypeName(json));
    }
    return json.get<bool>();
}

void FieldCodec<bool>::Encode(bool value, Json& out) {
    out = value;
}

int32_t FieldCodec<int32_t>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_number()) {
        context.Fail("expected a whole number, found " + JsonTypeName(json));
    }
    // A double holds every int32_t exactly, so reading through it loses nothing in range and lets
    // 7.0 pass.
    const double value = json.get<double>();
    if (std::trunc(value) != value) {
        context.Fail(DescribeNotWhole(value));
    }
    using Limits = std::numeric_limits<int32_t>;
    // The narrower of the context's limit and the type's range applies. With the default limit
    // that is -1000000 to 1000000; with a limit above the type's range, the bounds of int32_t
    // remain and keep the cast below defined.
    const double min = std::max(-context.NumberLimit(), static_cast<double>(Limits::min()));
    const double max = std::min(context.NumberLimit(), static_cast<double>(Limits::max()));
    if (value < min || value > max) {
        FailOutOfRange(value, min, max, context);
    }
    return static_cast<int32_t>(value);
}

void FieldCodec<int32_t>::Encode(int32_t value, Json& out) {
    out = value;
}

float FieldCodec<float>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_number()) {
        context.Fail("expected a number, found " + JsonTypeName(json));
    }
    const double value = json.get<double>();
    // Capped at the largest float, so that a raised context limit cannot let the conversion
    // overflow.
    const double limit =
        std::min(context.NumberLimit(), static_cast<double>(std::numeric_limits<float>::max()));
    // The finite test is needed beside the comparison, which is false for a NaN and would let it
    // through.
    if (!std::isfinite(value) || std::abs(value) > limit) {
        FailOutOfRange(value, -limit, limit, context);
    }
    return static_cast<float>(value);
}

void FieldCodec<float>::Encode(float value, Json& out) {
    // Formatting the float itself gives its shortest digits; parsing them as a double keeps the
    // JSON value at 0.3, where a direct widening would show the float's rounding.
    out = std::stod(fmt::format("{}", value));
}

double FieldCodec<double>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_number()) {
        context.Fail("expected a number, found " + JsonTypeName(json));
    }
    const double value = json.get<double>();
    if (!std::isfinite(value) || std::abs(value) > context.NumberLimit()) {
        FailOutOfRange(value, -context.NumberLimit(), context.NumberLimit(), context);
    }
    return value;
}

void FieldCodec<double>::Encode(double value, Json& out) {
    out = value;
}

std::string FieldCodec<std::string>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_string()) {
        context.Fail("expected a string, found " + JsonTypeName(json));
    }
    return json.get<std::string>();
}

void FieldCodec<std::string>::Encode(const std::string& value, Json& out) {
    out = value;
}

Vec2 FieldCodec<Vec2>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_array() || json.size() != 2) {
        context.Fail("expected [x, y], found " + JsonTypeName(json));
    }
    // Braces evaluate left to right, so when both elements are bad the error names the first.
    return {Number(json, context, 0), Number(json, context, 1)};
}

void FieldCodec<Vec2>::Encode(Vec2 value, Json& out) {
    detail::MakeArray(out);
    FieldCodec<float>::Encode(value.x, detail::AppendElement(out));
    FieldCodec<float>::Encode(value.y, detail::AppendElement(out));
}

Vec3 FieldCodec<Vec3>::Decode(const Json& json, DecodeContext& context) {
    if (!json.is_array() || (json.size() != 2 && json.size() != 3)) {
        context.Fail("expected [x, y] or [x, y, z], found " + JsonTypeName(json));
    }
    return {Number(json, context, 0), Number(json, context, 1),
            json.size() == 3 ? Number(json, context, 2) : 0.0f};
}

// Reads "#ff8000" as 1, about 0.502, 0 with alpha 1; "#ff800080" has alpha of about 0.502.
// Channels in an array are taken as they stand: they get the float codec's limit, not a range of 0
// to 1.
Color FieldCodec<Color>::Decode(const Json& json, DecodeContext& context) {
    if (json.is_string()) {
        const auto text = json.get<std::string>();
        // This check is what HexChannel relies on: a full set of digit pairs after the '#', and
        // nothing but hex digits.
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

namespace detail {

size_t ArraySize(const Json& json, DecodeContext& context) {
    if (!json.is_array()) {
        context.Fail("expected an array, found " + JsonTypeName(json));
    }
    return json.size();
}

// The index must be below ArraySize, as the library does not check it on a const array.
const Json& ArrayElement(const Json& array, size_t index) {
    return array[index];
}

void MakeArray(Json& out) {
    out = Json::array();
}

// The reference holds only until the next append, which may move the elements, so fill each
// element before adding another.
Json& AppendElement(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

// An error thrown by read ends the walk at that key, unlike RecordFieldList::Read, which goes on
// to the remaining keys.
void ForEachItem(const Json& json, DecodeContext& context,
                 const std::function<void(const std::string& key, const Json& value)>& read) {
    if (!json.is_object()) {
        context.Fail("expected an object of keys, found " + JsonTypeName(json));
    }
    for (const auto& [key, value] : json.items()) {
        read(key, value);
    }
}

// Names must match exactly, including case. A number is the position in names: with three names, 0
// to 2 are accepted.
size_t DecodeEnumIndex(const Json& json, std::span<const std::string_view> names, DecodeContext& context) {
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                return i;
            }
        }
        context.Fail("unknown value \"" + text + "\"");
    }
    if (json.is_number()) {
        const std::optional<int64_t> value = WholeNumber<int64_t>(json);
        // The sign is tested before the cast, which would turn a negative number into a huge
        // index.
        if (value && *value >= 0 && static_cast<size_t>(*value) < names.size()) {
            return static_cast<size_t>(*value);
        }
        context.Fail("value out of range");
    }
    context.Fail("expected a name, found " + JsonTypeName(json));
}

// Null means no reference, while an empty string is returned as it is; the Ref codec turns that
// one into ".".
std::optional<std::string> DecodeObjectPath(const Json& json, DecodeContext& context) {
    if (json.is_null()) {
        return std::nullopt;
    }
    if (!json.is_string()) {
        context.Fail("expected the path of an object, found " + JsonTypeName(json));
    }
    return json.get<std::string>();
}

} // namespace detail

void RecordFieldList::Add(std::string name, Reader read, Writer write, InitialWriter writeInitial,
                          Presence presence, std::string expected) {
    // The null leftOutAs marks a field that is written whatever it holds, until
    // LeaveOutLastFieldWhenDefault sets it.
    m_fields.push_back({std::move(name), std::move(read), std::move(write), std::move(writeInitial), presence,
                        std::move(expected), nullptr});
}

// Works on the field added last, so it must directly follow that field's declaration. The initial
// value is written out once, here, and serves every later Write as the form to compare with.
void RecordFieldList::LeaveOutLastFieldWhenDefault() {
    assert(!m_fields.empty() && "LeftOutWhenDefault follows the field it is for");
    if (m_fields.empty()) {
        return;
    }
    Entry& field = m_fields.back();
    assert(field.presence == Presence::Optional && "a required field is always written");
    assert(field.writeInitial && "a field left out when default must be written, and its record made");
    // Repeats the asserted conditions for builds without asserts: the field then simply stays one
    // that is written each time.
    if (field.presence != Presence::Optional || !field.writeInitial) {
        return;
    }
    auto initial = std::make_shared<Json>();
    field.writeInitial(*initial);
    field.leftOutAs = std::move(initial);
}

const RecordFieldList::Entry* RecordFieldList::FindEntry(std::string_view name) const {
    for (const auto& field : m_fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

// Goes through the keys of the file first, then through the declared fields for missing ones.
// Missing fields are looked for only when every key read well, so a bad value is reported ahead of
// an absent one.
void RecordFieldList::Read(void* record, const Json& json, DecodeContext& context) const {
    if (!json.is_object()) {
        context.Fail("expected an object of keys, found " + JsonTypeName(json));
    }
    std::optional<DataError> first;
    for (const auto& [key, value] : json.items()) {
        try {
            ReadKey(record, key, value, context);
        } catch (const DataError& error) {
            // Later errors are dropped, so the caller sees the first in file order. Exceptions
            // other than DataError are not held back and end the reading at once.
            if (!first) {
                first = error;
            }
        }
    }
    if (first) {
        throw *first;
    }
    for (const Entry& entry : m_fields) {
        if (entry.presence != Presence::Optional && !json.contains(entry.name)) {
            context.Fail("\"" + entry.name + "\" is missing (it should be " + entry.expected + ")");
        }
    }
}

// Optional and RequiredAsCodecSays fields let the codec's errors through. For a Required field, an
// error at the field's own place is replaced by one in the record's words. That includes a failed
// check, so expected should describe the allowed range too.
void RecordFieldList::ReadKey(void* record, const std::string& key, const Json& value,
                              DecodeContext& context) const {
    const Entry* entry = FindEntry(key);
    if (entry == nullptr) {
        if (!m_ignoreUnknownKeys) {
            auto scope = context.Enter(key);
            context.Fail("unknown field \"" + key + "\"");
        }
        return;
    }
    if (entry->presence != Presence::Required) {
        auto scope = context.Enter(key);
        entry->read(record, value, context);
        return;
    }
    std::string place;
    try {
        auto scope = context.Enter(key);
        // Taken while the scope is open, since the key has left the context's path by the time the
        // catch block runs.
        place = context.Path();
        entry->read(record, value, context);
        return;
    } catch (const DataError& error) {
        // For a field at /items, an error at /items/2 passes on unchanged, while one at /items
        // itself falls through to the summary below. That one is raised outside the scope, so its
        // path is the record's and the message names the key.
        if (error.Path() != place) {
            throw; // a value inside the field's, which the error names already
        }
    }
    context.Fail("\"" + key + "\" should be " + entry->expected + ", found " + DescribeFound(value));
}

void RecordFieldList::Write(const void* record, Json& out) const {
    out = Json::object();
    for (const Entry& entry : m_fields) {
        assert(entry.write && "a record with a reference field cannot be written");
        if (!entry.write) {
            continue;
        }
        if (!entry.leftOutAs) {
            entry.write(record, out[entry.name]);
            continue;
        }
        // Written to a value of its own first, because out[entry.name] would already create the
        // key. The comparison is between written forms, so the member's type needs no operator==.
        // An unset optional stays null, equals its initial null and is left out.
        Json value;
        entry.write(record, value);
        if (value != *entry.leftOutAs) {
            out[entry.name] = std::move(value);
        }
    }
}

} // namespace engine
