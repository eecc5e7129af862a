/*
 * Decides which language the texts are shown in and changes it on request. ApplyAtStart needs the
 * string tables to be present already; it lets Choose weigh the stored language against the system
 * locale and passes the result to the Strings system. Select switches the language and stores it,
 * which makes it win over the locale from then on. Next only names the language that follows the
 * shown one, ready to be passed to Select.
 */
#include "game/persistence/LanguageSetting.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/Strings.h"

#include <algorithm>

namespace game {

std::string LanguageSetting::SystemLocale(const Environment& environment) {
    // The order is the POSIX precedence for messages, and an empty variable counts as unset: with
    // LC_ALL empty, LC_MESSAGES unset and LANG "de_DE.UTF-8", the result is "de_DE.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string LanguageSetting::Choose(const engine::StringTables& tables,
                                    const engine::Preferences& preferences, const Environment& environment) {
    const std::string locale = SystemLocale(environment);
    const std::string fromLocale = tables.ForLocale(locale).id;
    // A stored value without a table, or one that is not a string, is logged and left in the
    // preferences; with nothing stored, the locale decides silently.
    if (const auto stored = preferences.GetString(kPreferenceKey)) {
        if (tables.Find(*stored) != nullptr) {
            return *stored;
        }
        engine::Log::Error(
            "The stored language \"{}\" has no string table; showing {} (system locale \"{}\")", *stored,
            fromLocale, locale);
    } else if (preferences.HasKey(kPreferenceKey)) {
        engine::Log::Error("The stored language is not a language name; showing {} (system locale \"{}\")",
                           fromLocale, locale);
    }
    return fromLocale;
}

void LanguageSetting::ApplyAtStart(engine::World& world, const Environment& environment) {
    engine::Strings* strings = world.GetSystem<engine::Strings>();
    if (strings == nullptr || strings->Tables() == nullptr || !world.HasApplication()) {
        return;
    }
    // The choice is not stored, so a player who never selected a language keeps following the
    // system locale.
    strings->SetLanguage(Choose(*strings->Tables(), world.App().Prefs(), environment));
    engine::Log::Info("Texts shown in {}", strings->Language());
}

void LanguageSetting::Select(engine::World& world, std::string_view id) {
    engine::Strings* strings = world.GetSystem<engine::Strings>();
    // A refused id returns before the preference is written, so the earlier choice stays.
    if (strings == nullptr || !strings->SetLanguage(id)) {
        return;
    }
    if (world.HasApplication()) {
        world.App().Prefs().SetString(kPreferenceKey, strings->Language());
    }
}

std::string LanguageSetting::Next(const engine::World& world) {
    const engine::Strings* strings = world.GetSystem<engine::Strings>();
    if (strings == nullptr || strings->Tables() == nullptr) {
        return {};
    }
    const auto& languages = strings->Tables()->Languages();
    const auto shown = std::find_if(languages.begin(), languages.end(),
                                    [&](const auto& language) { return language.id == strings->Language(); });
    // An unknown shown language leads to the first entry. The modulus wraps the last one round: of
    // three languages, index 2 gives 3, and 3 % 3 is 0.
    const size_t next = shown == languages.end() ? 0 : static_cast<size_t>(shown - languages.begin()) + 1;
    return languages[next % languages.size()].id;
}

} // namespace game
