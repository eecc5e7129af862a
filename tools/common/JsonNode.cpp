/*
 * Walks parsed JSON through small nodes, each pairing a pointer to one value with the file name
 * and path used in its error messages. JsonDocument parses the text and owns the tree, and nodes
 * only point into it, so the document must outlive them. Child extends the path at each step down,
 * and the typed readers check the value's type before converting it. Failures are thrown as
 * SourceError, with the text built by engine::DataError.
 */
#include "common/JsonNode.h"

#include "common/SourceError.h"
#include "common/TextFile.h"
#include "engine/data/DataError.h"

#include <cmath>
#include <fmt/format.h>

namespace tools {

namespace {

std::string DescribeType(const engine::Json& value) {
    return engine::JsonTypeName(value);
}

} // namespace

// Stores the address of value, not a copy, so a temporary must not be passed here.
JsonNode::JsonNode(const engine::Json& value, std::string file, std::string path)
    : m_value(&value), m_file(std::move(file)), m_path(std::move(path)) {}

std::string JsonNode::Where() const {
    return engine::DataError::Place(m_file, m_path);
}

// DataError serves only to format the message; what is thrown is a SourceError, the type the
// tools' main functions catch.
void JsonNode::Fail(const std::string& message) const {
    throw SourceError(engine::DataError(m_file, m_path, message).what());
}

// The root's path is empty, so its member "sprites" gets "/sprites", and element 3 of that gets
// "/sprites/3".
JsonNode JsonNode::Child(const engine::Json& value, std::string_view part) const {
    return JsonNode(value, m_file, fmt::format("{}/{}", m_path, part));
}

bool JsonNode::Has(std::string_view key) const {
    return m_value->is_object() && m_value->contains(key);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    // Find returns nothing for a non-object too, so without this check a wrong type would be
    // reported as a missing key.
    if (!m_value->is_object()) {
        Fail(fmt::format("expected an object, found {}", DescribeType(*m_value)));
    }
    auto found = Find(key);
    if (!found) {
        Fail(fmt::format("missing required key \"{}\"", key));
    }
    return *found;
}

// Nothing means the key is absent or this value is not an object. A key holding null is still
// found.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    if (!m_value->is_object()) {
        return std::nullopt;
    }
    auto it = m_value->find(key);
    if (it == m_value->end()) {
        return std::nullopt;
    }
    return Child(*it, key);
}

// Stops at the first unknown key and reports it at the object's own path, listing the accepted
// keys, as in "(allowed: x, y)".
void JsonNode::AllowKeys(const std::vector<std::string_view>& keys) const {
    if (!m_value->is_object()) {
        Fail(fmt::format("expected an object, found {}", DescribeType(*m_value)));
    }
    for (const auto& [key, value] : m_value->items()) {
        bool known = false;
        for (std::string_view allowed : keys) {
            known = known || key == allowed;
        }
        if (!known) {
            std::string list;
            for (std::string_view allowed : keys) {
                list += list.empty() ? "" : ", ";
                list += allowed;
            }
            Fail(fmt::format("unknown key \"{}\" (allowed: {})", key, list));
        }
    }
}

std::vector<JsonNode> JsonNode::Elements() const {
    if (!m_value->is_array()) {
        Fail(fmt::format("expected an array, found {}", DescribeType(*m_value)));
    }
    std::vector<JsonNode> result;
    result.reserve(m_value->size());
    for (std::size_t i = 0; i < m_value->size(); ++i) {
        // The index becomes the path part, so an error in the third element of "/rows" is placed
        // at "/rows/2".
        result.push_back(Child((*m_value)[i], std::to_string(i)));
    }
    return result;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    if (!m_value->is_object()) {
        Fail(fmt::format("expected an object, found {}", DescribeType(*m_value)));
    }
    std::vector<std::pair<std::string, JsonNode>> result;
    for (const auto& [key, value] : m_value->items()) {
        result.emplace_back(key, Child(value, key));
    }
    return result;
}

std::string JsonNode::String() const {
    if (!m_value->is_string()) {
        Fail(fmt::format("expected a string, found {}", DescribeType(*m_value)));
    }
    return m_value->get<std::string>();
}

bool JsonNode::Boolean() const {
    if (!m_value->is_boolean()) {
        Fail(fmt::format("expected true or false, found {}", DescribeType(*m_value)));
    }
    return m_value->get<bool>();
}

double JsonNode::Number() const {
    if (!m_value->is_number()) {
        Fail(fmt::format("expected a number, found {}", DescribeType(*m_value)));
    }
    return m_value->get<double>();
}

// Both bounds are inclusive.
double JsonNode::Number(double min, double max) const {
    double value = Number();
    if (value < min || value > max) {
        Fail(fmt::format("{} is out of range [{}, {}]", value, min, max));
    }
    return value;
}

int JsonNode::Integer() const {
    double value = Number();
    // The test is on the value, not its spelling: 3.0 is read as 3, while 3.5 fails. The limit of
    // 1.0e9 keeps the cast below within a 32-bit int, so 2000000000 fails even though it is whole.
    if (value != std::floor(value) || std::abs(value) > 1.0e9) {
        Fail(fmt::format("expected a whole number, found {}", value));
    }
    return static_cast<int>(value);
}

int JsonNode::Integer(int min, int max) const {
    int value = Integer();
    if (value < min || value > max) {
        Fail(fmt::format("{} is out of range [{}, {}]", value, min, max));
    }
    return value;
}

std::array<double, 2> JsonNode::Pair() const {
    auto items = Elements();
    if (items.size() != 2) {
        Fail(fmt::format("expected two numbers [a, b], found {} values", items.size()));
    }
    // Each element is read through its own node, so a bad second number is reported at "/1" under
    // this path rather than at the array.
    return {items[0].Number(), items[1].Number()};
}

std::array<int, 2> JsonNode::IntegerPair() const {
    auto items = Elements();
    if (items.size() != 2) {
        Fail(fmt::format("expected two whole numbers [a, b], found {} values", items.size()));
    }
    return {items[0].Integer(), items[1].Integer()};
}

std::array<int, 4> JsonNode::Rect() const {
    auto items = Elements();
    if (items.size() != 4) {
        Fail(fmt::format("expected [x, y, width, height], found {} values", items.size()));
    }
    std::array<int, 4> result{items[0].Integer(), items[1].Integer(), items[2].Integer(), items[3].Integer()};
    // Only the size is restricted; x and y may be negative. [-4, 0, 16, 16] passes, [0, 0, 16, 0]
    // fails.
    if (result[2] <= 0 || result[3] <= 0) {
        Fail("width and height must be positive");
    }
    return result;
}

// The fallback is returned without a range check, so it may lie outside [min, max]. A key that is
// present must be valid: null or a wrong type fails instead of giving the fallback.
double JsonNode::OptionalNumber(std::string_view key, double fallback, double min, double max) const {
    auto found = Find(key);
    return found ? found->Number(min, max) : fallback;
}

int JsonNode::OptionalInteger(std::string_view key, int fallback, int min, int max) const {
    auto found = Find(key);
    return found ? found->Integer(min, max) : fallback;
}

bool JsonNode::OptionalBoolean(std::string_view key, bool fallback) const {
    auto found = Find(key);
    return found ? found->Boolean() : fallback;
}

JsonDocument::JsonDocument(std::string_view text, std::string file) : m_file(std::move(file)) {
    engine::Result<engine::Json> parsed = engine::ParseJsonText(text);
    if (!parsed) {
        // Uses m_file because the file parameter has already been moved from. The path is empty as
        // there is no tree yet to point into.
        throw SourceError(engine::DataError(m_file, "", parsed.error()).what());
    }
    m_value = std::move(parsed).value();
}

JsonDocument JsonDocument::Load(const std::filesystem::path& path) {
    return JsonDocument(ReadTextFile(path), path.string());
}

} // namespace tools
