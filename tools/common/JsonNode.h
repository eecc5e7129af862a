#pragma once

#include "engine/data/Json.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools {

// A read-only view of one value inside a JSON source file, parsed as the game parses its data, that
// remembers where it came from ("enemies.json" and "/sprites/3/frames/0/rows/5", the game's paths),
// so that every validation error can point at the exact place an author has to fix.
class JsonNode {
public:
    JsonNode(const engine::Json& value, std::string file, std::string path);

    const std::string& File() const { return m_file; }
    const std::string& Path() const { return m_path; }
    // "<file> at <path>", as the game's data errors name a place.
    std::string Where() const;
    const engine::Json& Raw() const { return *m_value; }

    // Throws SourceError "<file> at <path>: <message>".
    [[noreturn]] void Fail(const std::string& message) const;

    bool IsString() const { return m_value->is_string(); }
    bool IsArray() const { return m_value->is_array(); }

    bool Has(std::string_view key) const;
    // A required member of an object.
    JsonNode operator[](std::string_view key) const;
    std::optional<JsonNode> Find(std::string_view key) const;
    // Rejects members other than the given ones, which catches misspelt keys.
    void AllowKeys(const std::vector<std::string_view>& keys) const;

    std::vector<JsonNode> Elements() const;
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    std::string String() const;
    bool Boolean() const;
    double Number() const;
    double Number(double min, double max) const;
    int Integer() const;
    int Integer(int min, int max) const;
    // An array of exactly two numbers, such as a position or a size.
    std::array<double, 2> Pair() const;
    std::array<int, 2> IntegerPair() const;
    // An array of exactly four integers: x, y, width, height.
    std::array<int, 4> Rect() const;

    double OptionalNumber(std::string_view key, double fallback, double min, double max) const;
    int OptionalInteger(std::string_view key, int fallback, int min, int max) const;
    bool OptionalBoolean(std::string_view key, bool fallback) const;

private:
    JsonNode Child(const engine::Json& value, std::string_view part) const;

    const engine::Json* m_value;
    std::string m_file;
    std::string m_path;
};

// A parsed JSON source file; keeps the document alive for the nodes handed out by Root().
class JsonDocument {
public:
    // Parses text; a syntax error becomes a SourceError naming the file, the line and the column.
    JsonDocument(std::string_view text, std::string file);
    static JsonDocument Load(const std::filesystem::path& path);

    JsonNode Root() const { return JsonNode(m_value, m_file, ""); }

private:
    engine::Json m_value;
    std::string m_file;
};

} // namespace tools
