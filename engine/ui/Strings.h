#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/TextKey.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text;

// The texts of the language shown. How the game uses them:
//   - in data, a Text names its key in m_key and shows that key's text;
//   - in code, Text::SetText(key, {args}) shows a key's text with its placeholders {0}, {1}... filled
//     in (numbers, names, or other keys' texts), and Format gives the same text as a string.
// Texts with a key follow the language: SetLanguage re-labels every active one at once, and one that
// was inactive meanwhile re-labels itself when it is shown again.
class Strings final : public WorldSystem {
public:
    // Shows the tables' default language until SetLanguage; without tables every key shows itself.
    explicit Strings(const StringTables* tables);

    const StringTables* Tables() const { return m_tables; }
    // The id of the language shown ("en", "zh-Hans"), empty without tables.
    const std::string& Language() const { return m_language; }
    // Shows this language; false (and nothing changes) when there is no table of that id.
    bool SetLanguage(std::string_view id);

    // The key's text in the language shown, each {n} replaced by args[n]; a key the tables lack (the
    // load checks make this rare) shows as the key itself, and is logged.
    std::string Format(const TextKey& key, std::span<const TextArg> args = {}) const;

    // Texts with a key add themselves while they are active.
    void AddText(Text& text);
    void RemoveText(Text& text);

private:
    const StringTables* m_tables;
    const StringTables::Language* m_shown = nullptr;
    std::string m_language;
    std::vector<Text*> m_texts;
};

} // namespace engine
