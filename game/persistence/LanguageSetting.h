#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
class StringTables;
class World;
} // namespace engine

namespace game {

// The language the game is shown in: the stored preference "language" (the id of a string table,
// written when the player picks one in the settings menu) when it names a table; otherwise the
// system locale's (the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; zh_CN, zh_SG
// and zh choose Simplified Chinese, see the tables' "locales"); otherwise the tables' default.
class LanguageSetting {
public:
    static constexpr const char* kPreferenceKey = "language";
    // Reads an environment variable, nullptr when unset (std::getenv, or a table in a test).
    using Environment = std::function<const char*(const char*)>;

    static std::string SystemLocale(const Environment& environment);
    // The id of the language to show; a stored value that names no table is logged and passed over.
    static std::string Choose(const engine::StringTables& tables, const engine::Preferences& preferences,
                              const Environment& environment);
    // Shows the chosen language in the world (its Strings system), at start.
    static void ApplyAtStart(engine::World& world, const Environment& environment);
    // The player's pick: shown at once (every visible text re-labelled) and put in the preferences,
    // which the settings menu saves. Unknown ids change nothing.
    static void Select(engine::World& world, std::string_view id);
    // The language after the one shown, in the tables' order, wrapping around.
    static std::string Next(const engine::World& world);
};

} // namespace game
