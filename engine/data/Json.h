#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their keys in file order, which the save file and error messages rely on.
using Json = nlohmann::ordered_json;

// Parses text; a syntax error becomes a DataError naming the file, line and column.
Json ParseJson(std::string_view text, const std::string& fileName);
// Reads and parses a whole file; a missing or unreadable file is a DataError too.
Json ReadJsonFile(const std::filesystem::path& path);

// A short name for a JSON value's type, for error messages.
std::string JsonTypeName(const Json& value);

} // namespace engine
