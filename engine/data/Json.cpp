/*
 * Turns JSON text into a tree and reports problems either as a returned error or as a DataError.
 * The library's parser sends events to the builder, which keeps a stack of the arrays and objects
 * still open and adds each new value to the innermost one. A handler that returns false stops the
 * parse, and the message it stored becomes the error. The file reader hands its text to the
 * throwing parser, which wraps the one that returns a Result.
 */
#include "engine/data/Json.h"

#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"

#include <fmt/format.h>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Builds the tree from the parser's events. Each open object keeps a hash of its keys, so adding a
// key never searches the keys before it.
class LinearJsonBuilder final : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    explicit LinearJsonBuilder(std::string_view text) : m_text(text) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(value); }
    bool number_integer(number_integer_t value) override { return Value(value); }
    bool number_unsigned(number_unsigned_t value) override { return Value(value); }
    bool number_float(number_float_t value, const string_t&) override { return Value(value); }
    bool string(string_t& value) override { return Value(std::move(value)); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& name) override {
        // Held until the value event that follows, when Add files the value under it.
        m_key = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& problem) override {
        // Turn the byte offset into a line and column a person can find.
        size_t line = 1;
        size_t column = 1;
        const size_t end = std::min(position > 0 ? position - 1 : 0, m_text.size());
        for (size_t i = 0; i < end; ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // 406 is nlohmann's "number overflow".
        const char* what = problem.id == 406 ? "a number too large to hold" : "not valid JSON";
        return Fail(fmt::format("{} (line {}, column {})", what, line, column));
    }

private:
    struct OpenValue {
        // Points into the tree itself. It stays valid because only the innermost open value grows,
        // so the container holding this one cannot reallocate until this one is closed.
        Json* value;
        std::unordered_map<std::string, size_t> keys; // objects: key -> position
    };

    bool Fail(std::string message) {
        if (error.empty()) {
            error = std::move(message);
        }
        return false;
    }

    bool Value(Json value) {
        Add(std::move(value));
        return true;
    }

    Json& Add(Json value) {
        if (m_open.empty()) {
            root = std::move(value);
            return root;
        }
        OpenValue& parent = m_open.back();
        if (parent.value->is_array()) {
            auto& array = parent.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return array.back();
        }
        auto& object = parent.value->get_ref<Json::object_t&>();
        // The size before the append is the new member's position. With keys a, b, a the map holds
        // a at 0 and b at 1, so the third value overwrites slot 0 and the order stays a, b.
        const auto [known, added] = parent.keys.try_emplace(m_key, object.size());
        if (!added) {
            Json& slot = (object.begin() + static_cast<std::ptrdiff_t>(known->second))->second;
            slot = std::move(value);
            return slot;
        }
        // The map took its own copy of the key, so the original can be moved here.
        object.emplace_back(std::move(m_key), std::move(value));
        return object.back().second;
    }

    bool Open(Json value) {
        // The outermost container counts as level one: with 100 open, the 101st is refused before
        // it is added.
        if (m_open.size() >= kMaxJsonDepth) {
            return Fail(fmt::format("values nested more than {} levels deep", kMaxJsonDepth));
        }
        m_open.push_back({&Add(std::move(value)), {}});
        return true;
    }

    bool Close() {
        // The finished value already sits in its parent, so only the stack entry goes.
        m_open.pop_back();
        return true;
    }

    std::string_view m_text;
    std::vector<OpenValue> m_open;
    std::string m_key;
};
} // namespace

Result<Json> ParseJsonText(std::string_view text) {
    LinearJsonBuilder builder(text);
    if (!Json::sax_parse(text, &builder)) {
        return Unexpected(builder.error.empty() ? "not valid JSON" : builder.error);
    }
    return std::move(builder.root);
}

Json ParseJson(std::string_view text, const std::string& fileName) {
    Result<Json> json = ParseJsonText(text);
    if (!json) {
        throw DataError(fileName, "", json.error());
    }
    return std::move(json).value();
}

Json ReadJsonFile(const std::filesystem::path& path) {
    const FileText file = ReadFileText(path);
    if (file.status != FileText::Status::Read) {
        throw DataError(path.string(), "",
                        file.status == FileText::Status::Missing ? "missing"
                                                                 : "cannot be read: " + file.reason);
    }
    return ParseJson(file.text, path.string());
}

std::string JsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // Binary and discarded values end up here.
    default:
        return "an unsupported value";
    }
}

} // namespace engine
