/*
 * Gives typed, checked access to parsed JSON and turns each mismatch into a SourceError that names
 * the place. JsonDocument owns the parsed tree, while a JsonNode only points into it, so the
 * document must outlive its nodes. Navigation extends the path of the parent through child, and
 * the reading methods check the type before converting. Their failures all go through fail.
 */
#include "common/JsonNode.h"

#include "common/SourceError.h"
#include "common/TextFile.h"

#include <cmath>
#include <fmt/format.h>

namespace dreamarena::tools {

namespace {

std::string describeType(const nlohmann::json& value) {
    return value.type_name();
}

} // namespace

// Keeps the address of value, not a copy, so value must not be a temporary. The file name and path
// are the node's own.
JsonNode::JsonNode(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

// The root has an empty path, so its errors name only the file.
void JsonNode::fail(const std::string& message) const {
    if (path_.empty()) {
        throw SourceError(fmt::format("{}: {}", file_, message));
    }
    throw SourceError(fmt::format("{}: {}: {}", file_, path_, message));
}

JsonNode JsonNode::child(const nlohmann::json& value, std::string path) const {
    return JsonNode(value, file_, std::move(path));
}

// Anything but an object simply has no keys here; it is not an error.
bool JsonNode::has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::operator[](std::string_view key) const {
    // find treats a value that is not an object as having no such key, so without this check a
    // wrong type would be reported as a missing key.
    if (!value_->is_object()) {
        fail(fmt::format("expected an object, found {}", describeType(*value_)));
    }
    auto found = find(key);
    if (!found) {
        fail(fmt::format("missing required key \"{}\"", key));
    }
    return *found;
}

// A key whose value is null still counts as found. The optional readers therefore report a type
// error for null instead of using their fallback.
std::optional<JsonNode> JsonNode::find(std::string_view key) const {
    if (!value_->is_object()) {
        return std::nullopt;
    }
    auto it = value_->find(key);
    if (it == value_->end()) {
        return std::nullopt;
    }
    // Members of the root get no leading dot: "voices" at the top, "envelope.attack" further down.
    std::string childPath = path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    return child(*it, std::move(childPath));
}

// Also the type check for callers that go on to read only optional keys: on a number or an array
// find would return nothing, and they would quietly use their defaults.
void JsonNode::allowKeys(const std::vector<std::string_view>& keys) const {
    if (!value_->is_object()) {
        fail(fmt::format("expected an object, found {}", describeType(*value_)));
    }
    for (const auto& [key, value] : value_->items()) {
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
            // Stops at the first unknown key and lists the allowed ones, so the author can see the
            // right spelling.
            fail(fmt::format("unknown key \"{}\" (allowed: {})", key, list));
        }
    }
}

// Each element carries its index, counted from zero, so an error in the third voice points at
// "voices[2]".
std::vector<JsonNode> JsonNode::elements() const {
    if (!value_->is_array()) {
        fail(fmt::format("expected an array, found {}", describeType(*value_)));
    }
    std::vector<JsonNode> result;
    result.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i) {
        result.push_back(child((*value_)[i], fmt::format("{}[{}]", path_, i)));
    }
    return result;
}

// nlohmann::json keeps object members sorted by key, so the result is in that order and not in the
// order of the source file.
std::vector<std::pair<std::string, JsonNode>> JsonNode::members() const {
    if (!value_->is_object()) {
        fail(fmt::format("expected an object, found {}", describeType(*value_)));
    }
    std::vector<std::pair<std::string, JsonNode>> result;
    for (const auto& [key, value] : value_->items()) {
        std::string childPath = path_.empty() ? key : fmt::format("{}.{}", path_, key);
        result.emplace_back(key, child(value, std::move(childPath)));
    }
    return result;
}

std::string JsonNode::string() const {
    if (!value_->is_string()) {
        fail(fmt::format("expected a string, found {}", describeType(*value_)));
    }
    return value_->get<std::string>();
}

bool JsonNode::boolean() const {
    if (!value_->is_boolean()) {
        fail(fmt::format("expected true or false, found {}", describeType(*value_)));
    }
    return value_->get<bool>();
}

// Whole and fractional numbers both pass, and both come back as double.
double JsonNode::number() const {
    if (!value_->is_number()) {
        fail(fmt::format("expected a number, found {}", describeType(*value_)));
    }
    return value_->get<double>();
}

double JsonNode::number(double min, double max) const {
    double value = number();
    // Both limits are allowed values.
    if (value < min || value > max) {
        fail(fmt::format("{} is out of range [{}, {}]", value, min, max));
    }
    return value;
}

int JsonNode::integer() const {
    double value = number();
    if (value != std::floor(value) || std::abs(value) > 1.0e9) {
        fail(fmt::format("expected a whole number, found {}", value));
    }
    return static_cast<int>(value);
}

int JsonNode::integer(int min, int max) const {
    int value = integer();
    if (value < min || value > max) {
        fail(fmt::format("{} is out of range [{}, {}]", value, min, max));
    }
    return value;
}

// A wrong count is reported at the array itself, a wrong element at its own index, because items
// carry their own paths.
std::array<double, 2> JsonNode::pair() const {
    auto items = elements();
    if (items.size() != 2) {
        fail(fmt::format("expected two numbers [a, b], found {} values", items.size()));
    }
    return {items[0].number(), items[1].number()};
}

std::array<int, 2> JsonNode::integerPair() const {
    auto items = elements();
    if (items.size() != 2) {
        fail(fmt::format("expected two whole numbers [a, b], found {} values", items.size()));
    }
    return {items[0].integer(), items[1].integer()};
}

std::array<int, 4> JsonNode::rect() const {
    auto items = elements();
    if (items.size() != 4) {
        fail(fmt::format("expected [x, y, width, height], found {} values", items.size()));
    }
    std::array<int, 4> result{items[0].integer(), items[1].integer(), items[2].integer(), items[3].integer()};
    // Only the size is checked; x and y may be negative.
    if (result[2] <= 0 || result[3] <= 0) {
        fail("width and height must be positive");
    }
    return result;
}

// The range applies to a value from the file, not to the fallback, which is returned unchecked. A
// value that is present but out of range is an error and does not fall back.
double JsonNode::optionalNumber(std::string_view key, double fallback, double min, double max) const {
    auto found = find(key);
    return found ? found->number(min, max) : fallback;
}

int JsonNode::optionalInteger(std::string_view key, int fallback, int min, int max) const {
    auto found = find(key);
    return found ? found->integer(min, max) : fallback;
}

bool JsonNode::optionalBoolean(std::string_view key, bool fallback) const {
    auto found = find(key);
    return found ? found->boolean() : fallback;
}

// Throws from the constructor on bad syntax, so a JsonDocument that exists holds a complete tree.
JsonDocument::JsonDocument(std::string_view text, std::string file) : file_(std::move(file)) {
    try {
        value_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // nlohmann's message reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string message = error.what();
        // Cuts off the bracketed prefix. The "parse_error" inside it has an underscore, so the
        // search matches the readable part; if nothing matches, the whole message is used.
        auto start = message.find("parse error");
        throw SourceError(fmt::format("{}: invalid JSON: {}", file_,
                                      start == std::string::npos ? message : message.substr(start)));
    }
}

// The path as given becomes the file name in later error messages.
JsonDocument JsonDocument::load(const std::filesystem::path& path) {
    return JsonDocument(readTextFile(path), path.string());
}

} // namespace dreamarena::tools
