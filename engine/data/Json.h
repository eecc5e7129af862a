#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their keys in file order, which the save file and error messages rely on.
using Json = nlohmann::ordered_json;

// Deeper nesting than any of the game's files needs (about 15 levels); the limit keeps everything
// that walks a parsed tree from running out of stack.
inline constexpr size_t kMaxJsonDepth = 100;

// Parses text in time linear in its size (nlohmann's own parser looks up every key of an ordered
// object among the keys before it). A key given twice keeps its last value. Nothing when the text is
// not JSON, nests deeper than kMaxJsonDepth or holds a number too large for a double; error then says
// what and where (line and column).
std::optional<Json> ParseJsonText(std::string_view text, std::string& error);
// The same, but a problem becomes a DataError naming the file.
Json ParseJson(std::string_view text, const std::string& fileName);
// Reads and parses a whole file; a missing or unreadable file is a DataError too.
Json ReadJsonFile(const std::filesystem::path& path);

// A short name for a JSON value's type, for error messages.
std::string JsonTypeName(const Json& value);

} // namespace engine
