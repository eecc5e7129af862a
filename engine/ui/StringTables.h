#pragma once

#include "engine/data/Declarations.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// The player-facing texts of every language, one file per language, strings/<language>.json:
//
//     {
//       "locales": ["zh_CN", "zh_SG", "zh"],
//       "default": false,
//       "texts": {"pause.resume": "继续", "result.score": "得分 {0}", ...}
//     }
//
// "locales" are the system locale names (as in LANG, without ".UTF-8" or "@...") that choose the
// language; exactly one table is the "default", chosen for every other locale. Texts are UTF-8 and
// may hold numbered placeholders {0}, {1}... filled in when shown (Strings::Format). Every table
// holds the same keys, and a key's text has the same placeholders in each, so switching the language
// can never lose a text.
class StringTables {
public:
    static constexpr std::string_view kAssetKind = "string tables";
    static constexpr const char* kAssetName = "Strings";
    static constexpr const char* kFolder = "strings";

    struct Language {
        std::string id; // the file's name: "en", "zh-Hans"
        std::vector<std::string> locales;
        bool isDefault = false;
        std::map<std::string, std::string, std::less<>> texts;
        std::string file;

        // The file's fields; id and file come from its name.
        static void Declare(RecordFields<Language>& fields);
    };

    // The placeholder ("{0}" to "{99}") that starts at text[at], if one does: its number and where
    // the text goes on after it.
    struct Placeholder {
        size_t number = 0;
        size_t end = 0;
    };
    static std::optional<Placeholder> PlaceholderAt(std::string_view text, size_t at);

    // Reads and checks the tables; a malformed file or a broken rule is a DataError naming the file
    // (and the key).
    static StringTables Read(const std::vector<std::filesystem::path>& files);

    const std::vector<Language>& Languages() const { return m_languages; }
    const Language* Find(std::string_view id) const;
    const Language& Default() const { return m_languages[m_default]; }
    // The language whose "locales" hold this locale name (its ".codeset" and "@modifier" ignored), or
    // the default.
    const Language& ForLocale(std::string_view locale) const;
    // Every table holds the same keys, so one table answers for all.
    bool HasKey(std::string_view key) const { return Default().texts.contains(key); }
    // A DataError naming the first table's file and the key when key is not in the tables; where says
    // who uses it ("the code", "scenes/Title.json at /objects/3/...").
    void RequireKey(std::string_view key, const std::string& where) const;

private:
    void CheckSameKeys() const;

    std::vector<Language> m_languages;
    size_t m_default = 0;
};

// The loader that reads strings/*.json from the asset folders (a file in an earlier folder takes the
// place of one with the same name in a later one) into the named asset StringTables::kAssetName.
// Folders without string tables add nothing.
void LoadStringTables(AssetDatabase& assets);
// A check (AssetDatabase::AddCheck) that the string tables hold every key declared with CodeTextKey.
void CheckCodeTextKeys(const AssetDatabase& assets);

} // namespace engine
