#include "engine/data/Json.h"

#include "engine/data/DataError.h"
#include "engine/platform/TextFile.h"

#include <fmt/format.h>

namespace engine {

Json ParseJson(std::string_view text, const std::string& fileName) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // Turn the byte offset into a line and column a person can find.
        size_t line = 1;
        size_t column = 1;
        const size_t end = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw DataError(fileName, "", fmt::format("not valid JSON (line {}, column {})", line, column));
    }
}

Json ReadJsonFile(const std::filesystem::path& path) {
    const FileText file = ReadFileText(path);
    if (file.status != FileText::Status::Read) {
        throw DataError(path.string(), "",
                        file.status == FileText::Status::Missing ? "missing" : "cannot be read: " + file.reason);
    }
    return ParseJson(file.text, path.string());
}

std::string JsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

} // namespace engine
