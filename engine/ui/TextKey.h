#pragma once

#include "engine/data/Declarations.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The stable name of a player-facing text in the string tables (StringTables.h), such as
// "pause.resume". Data files write it as a plain string (a Text's m_key, a table's m_displayName); a
// key the tables lack is a load error naming the file, the place and the key.
class TextKey {
public:
    TextKey() = default;
    explicit TextKey(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    bool Empty() const { return m_name.empty(); }
    friend bool operator==(const TextKey&, const TextKey&) = default;

private:
    std::string m_name;
};

// A key the code shows, declared once at namespace scope next to the code that shows it:
//     const engine::TextKey kResume = engine::CodeTextKey("pause.resume");
// Every key declared so is listed by CodeTextKeys, which the game checks against the tables at load.
TextKey CodeTextKey(std::string_view name);
const std::vector<std::string>& CodeTextKeys();

// The value of a numbered placeholder ({0}, {1}, ...) in a text: a number, a name shown as it is, or
// the text of another key (in the language shown, so it changes with the language).
class TextArg {
public:
    TextArg(std::string literal) : m_value(std::move(literal)) {}
    TextArg(const char* literal) : m_value(literal) {}
    TextArg(int32_t number) : m_value(std::to_string(number)) {}
    TextArg(const TextKey& key) : m_value(key.Name()), m_isKey(true) {}

    const std::string& Value() const { return m_value; }
    bool IsKey() const { return m_isKey; }
    friend bool operator==(const TextArg&, const TextArg&) = default;

private:
    std::string m_value;
    bool m_isKey = false;
};

// Read as a string; a non-empty key must be in the string tables of the assets being loaded.
template <> struct FieldCodec<TextKey> : ValueCodec<TextKey> {
    static TextKey Decode(const Json& json, DecodeContext& context);
};

} // namespace engine
