/*
 * Reads the per-language text files, checks them against each other and looks languages up by id
 * or locale. LoadStringTables gathers the files from the asset folders and hands them to
 * StringTables::Read, which decodes each into a Language, settles the default and compares the
 * keys. A broken rule throws during Read, so a StringTables it returns has exactly one default and
 * the same keys in every table. The lookups build on that: Default needs no check for an empty
 * list, and HasKey can ask one table. CheckCodeTextKeys is meant for after loading, as it searches
 * for the finished asset.
 */
#include "engine/ui/StringTables.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/Json.h"
#include "engine/ui/TextKey.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace engine {

namespace {
// The placeholder numbers a text uses: "{0} of {1}" holds {0, 1}.
std::set<size_t> Placeholders(std::string_view text) {
    // A set ignores order and repeats, so a translation may turn "{0} of {1}" into "{1}: {0}" and
    // still match.
    std::set<size_t> found;
    // The search goes on one character after each brace, not after the placeholder, so in "{{0}"
    // the first brace is passed over and the second still yields 0.
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        if (const auto placeholder = StringTables::PlaceholderAt(text, i)) {
            found.insert(placeholder->number);
        }
    }
    return found;
}

std::string LocaleName(std::string_view locale) {
    // Cuts at the first "." or "@": "zh_CN.UTF-8" becomes "zh_CN" and "de_DE@euro" becomes
    // "de_DE". With neither, find_first_of gives npos and the whole name is kept.
    return std::string(locale.substr(0, locale.find_first_of(".@")));
}

// The locale names of a table.
struct LocalesCodec : ValueCodec<std::vector<std::string>> {
    static Stored Decode(const Json& json, DecodeContext& context) {
        if (!json.is_array()) {
            context.Fail("expected an array of locale names, found " + JsonTypeName(json));
        }
        Stored locales;
        for (size_t i = 0; i < json.size(); ++i) {
            auto scope = context.Enter(i);
            // The type is tested first because get_ref may only be used on a value that is a
            // string. The push_back below takes a non-empty string for granted, so it relies on
            // Fail not returning.
            if (!json[i].is_string() || json[i].get_ref<const std::string&>().empty()) {
                context.Fail("expected a locale name such as \"zh_CN\"");
            }
            locales.push_back(json[i].get<std::string>());
        }
        return locales;
    }
};

// The texts by key.
struct TextsCodec : ValueCodec<std::map<std::string, std::string, std::less<>>> {
    static Stored Decode(const Json& json, DecodeContext& context) {
        if (!json.is_object()) {
            context.Fail("expected an object of texts by key, found " + JsonTypeName(json));
        }
        Stored texts;
        for (const auto& [name, text] : json.items()) {
            // Tested before the key is entered into the context, where an empty name would say
            // nothing about the place of the error.
            if (name.empty()) {
                context.Fail("a text has an empty key");
            }
            auto scope = context.Enter(name);
            if (!text.is_string()) {
                context.Fail("expected a text, found " + JsonTypeName(text));
            }
            texts.emplace(name, text.get<std::string>());
        }
        return texts;
    }
};

StringTables::Language ReadLanguage(const std::filesystem::path& path) {
    DecodeContext context(path.string(), nullptr);
    StringTables::Language language = FieldCodec<StringTables::Language>::Decode(ReadJsonFile(path), context);
    // Set after decoding, since Decode returns a whole new Language. The id is the file name
    // without its last extension: "strings/zh-Hans.json" gives "zh-Hans".
    language.id = path.stem().string();
    language.file = path.string();
    return language;
}
} // namespace

void StringTables::Language::Declare(RecordFields<Language>& fields) {
    fields.Field<LocalesCodec>("locales", &Language::locales)
        .Field("default", &Language::isDefault)
        .Field<TextsCodec>("texts", &Language::texts);
}

// Reads one or two digits between braces. For "{12}" at 0 the loop ends at index 3 with 12, finds
// the closing brace and returns number 12, end 4. "{}", "{123}" and an unclosed "{5" give nothing,
// so they stay ordinary text.
std::optional<StringTables::Placeholder> StringTables::PlaceholderAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != '{') {
        return std::nullopt;
    }
    size_t number = 0;
    size_t i = at + 1;
    for (; i < text.size() && i <= at + 2 && text[i] >= '0' && text[i] <= '9'; ++i) {
        number = number * 10 + static_cast<size_t>(text[i] - '0');
    }
    if (i == at + 1 || i >= text.size() || text[i] != '}') {
        return std::nullopt;
    }
    return Placeholder{number, i + 1};
}

StringTables StringTables::Read(const std::vector<std::filesystem::path>& files) {
    StringTables tables;
    for (const auto& file : files) {
        tables.m_languages.push_back(ReadLanguage(file));
    }
    if (tables.m_languages.empty()) {
        throw DataError(std::string(kFolder), "", "no string tables");
    }
    // Kept as an index so that the second default can be reported together with the first.
    // m_default is an index too, which stays right when the tables are moved into their asset.
    std::optional<size_t> found;
    for (size_t i = 0; i < tables.m_languages.size(); ++i) {
        if (!tables.m_languages[i].isDefault) {
            continue;
        }
        if (found) {
            throw DataError(tables.m_languages[i].file, "/default",
                            "only one language can be the default; " + tables.m_languages[*found].file +
                                " is");
        }
        found = i;
    }
    if (!found) {
        throw DataError(tables.m_languages.front().file, "",
                        "no language is the default (\"default\": true) for the locales no table lists");
    }
    tables.m_default = *found;
    // Needs m_default to be set, because the comparison starts from Default().
    tables.CheckSameKeys();
    return tables;
}

// Compares every other table with the default one, in both directions. That covers all pairs: if
// two tables each have the default's keys and placeholders, they agree with each other.
void StringTables::CheckSameKeys() const {
    const Language& first = Default();
    for (const Language& other : m_languages) {
        if (&other == &first) {
            continue;
        }
        for (const auto& [key, text] : first.texts) {
            const auto found = other.texts.find(key);
            if (found == other.texts.end()) {
                throw DataError(other.file, "/texts",
                                "has no text \"" + key + "\", which " + first.file + " has");
            }
            if (Placeholders(found->second) != Placeholders(text)) {
                throw DataError(other.file, "/texts/" + key,
                                "uses other placeholders ({0}, {1}...) than the same text in " + first.file);
            }
        }
        // Finds keys the default lacks, so the error names the default's file as the one to
        // complete. Placeholders need no second look, as shared keys were compared above.
        for (const auto& [key, text] : other.texts) {
            if (!first.texts.contains(key)) {
                throw DataError(first.file, "/texts",
                                "has no text \"" + key + "\", which " + other.file + " has");
            }
        }
    }
}

// Matches the id exactly and returns null if there is none. The pointer leads into m_languages, so
// it must not outlive these tables.
const StringTables::Language* StringTables::Find(std::string_view id) const {
    const auto found = std::find_if(m_languages.begin(), m_languages.end(),
                                    [&](const Language& language) { return language.id == id; });
    return found != m_languages.end() ? &*found : nullptr;
}

// Names must match in full: "zh_TW.UTF-8" is looked up as "zh_TW" and does not fall back to a
// listed "zh". If two tables list the same name, the earlier one in m_languages is taken.
const StringTables::Language& StringTables::ForLocale(std::string_view locale) const {
    const std::string name = LocaleName(locale);
    for (const Language& language : m_languages) {
        if (std::find(language.locales.begin(), language.locales.end(), name) != language.locales.end()) {
            return language;
        }
    }
    return Default();
}

void StringTables::RequireKey(std::string_view key, const std::string& where) const {
    if (!HasKey(key)) {
        throw DataError(Default().file, "/texts",
                        "has no text \"" + std::string(key) + "\", used by " + where);
    }
}

void LoadStringTables(AssetDatabase& assets) {
    // The first folder that has a file of a name wins, as for every other asset.
    std::map<std::string, std::filesystem::path> files;
    for (const auto& folder : assets.Folders()) {
        for (const auto& file : ListAssetFiles(folder, StringTables::kFolder, ".json")) {
            // emplace leaves an existing entry alone, which is what makes the earlier folder win.
            // The map also sorts by name, so the order of the languages does not depend on the
            // folders.
            files.emplace(file.stem().string(), file);
        }
    }
    // Leaves without adding an asset; Read would throw on an empty list, and paths.front() below
    // needs an element.
    if (files.empty()) {
        return;
    }
    std::vector<std::filesystem::path> paths;
    for (const auto& [name, path] : files) {
        paths.push_back(path);
    }
    assets.AddNamed(StringTables::kAssetName, std::make_unique<StringTables>(StringTables::Read(paths)),
                    DecodeContext(paths.front().string(), &assets));
}

// Unlike loading, this does not accept missing tables: it throws even when the code declares no
// keys.
void CheckCodeTextKeys(const AssetDatabase& assets) {
    const auto* tables = assets.Find<StringTables>(StringTables::kAssetName);
    if (tables == nullptr) {
        throw DataError(std::string(StringTables::kFolder), "",
                        "no string tables for the texts the game shows");
    }
    for (const std::string& key : CodeTextKeys()) {
        tables->RequireKey(key, "the game's code");
    }
}

} // namespace engine
