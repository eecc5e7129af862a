#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dreamarena::tools {

// A read-only view of one value inside a parsed JSON source file that remembers where it came from
// ("enemies.json" and "sprites[3].frames[0].rows[5]"), so that every validation error can point at
// the exact place an author has to fix.
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string file, std::string path);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const nlohmann::json& raw() const { return *value_; }

    // Throws SourceError "<file>: <path>: <message>".
    [[noreturn]] void fail(const std::string& message) const;

    bool isString() const { return value_->is_string(); }
    bool isArray() const { return value_->is_array(); }

    bool has(std::string_view key) const;
    // A required member of an object.
    JsonNode operator[](std::string_view key) const;
    std::optional<JsonNode> find(std::string_view key) const;
    // Rejects members other than the given ones, which catches misspelt keys.
    void allowKeys(const std::vector<std::string_view>& keys) const;

    std::vector<JsonNode> elements() const;
    std::vector<std::pair<std::string, JsonNode>> members() const;

    std::string string() const;
    bool boolean() const;
    double number() const;
    double number(double min, double max) const;
    int integer() const;
    int integer(int min, int max) const;
    // An array of exactly two numbers, such as a position or a size.
    std::array<double, 2> pair() const;
    std::array<int, 2> integerPair() const;
    // An array of exactly four integers: x, y, width, height.
    std::array<int, 4> rect() const;

    double optionalNumber(std::string_view key, double fallback, double min, double max) const;
    int optionalInteger(std::string_view key, int fallback, int min, int max) const;
    bool optionalBoolean(std::string_view key, bool fallback) const;

private:
    JsonNode child(const nlohmann::json& value, std::string path) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

// A parsed JSON source file; keeps the document alive for the nodes handed out by root().
class JsonDocument {
public:
    // Parses text; a syntax error becomes a SourceError naming the file and the line.
    JsonDocument(std::string_view text, std::string file);
    static JsonDocument load(const std::filesystem::path& path);

    JsonNode root() const { return JsonNode(value_, file_, ""); }

private:
    nlohmann::json value_;
    std::string file_;
};

} // namespace dreamarena::tools
