/*
 * Checks how the game picks its language and how the settings menu changes it. Choose takes the
 * string tables, the preferences and a function that looks up environment variables; a usable
 * stored language comes first, then the locale, then English. The lookup is passed in, so the
 * tests decide the locale without touching the real environment. The last test drives the title
 * scene by clicks and key presses and then reads the preferences file the game wrote.
 */
#include "game/persistence/LanguageSetting.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "tests/support/TitleScene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// Reads the two shipped tables once and shares them between tests, so the cases can resolve to no
// language but "en" and "zh-Hans".
const engine::StringTables& GameTables() {
    static const engine::StringTables tables =
        engine::StringTables::Read({std::filesystem::path(DREAMARENA_ASSET_DIR) / "strings/en.json",
                                    std::filesystem::path(DREAMARENA_ASSET_DIR) / "strings/zh-Hans.json"});
    return tables;
}

struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> environment;
    const char* language;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the struct's raw bytes.
void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageFromTheLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageFromTheLocale, FollowsTheFirstLocaleVariableSet) {
    const auto& environment = GetParam().environment;
    // Behaves like getenv: null for a variable that is not set, which differs from one set to an
    // empty string. The returned pointer stays valid because the map belongs to the test
    // parameter.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found != environment.end() ? found->second.c_str() : nullptr;
    };
    EXPECT_EQ(game::LanguageSetting::Choose(GameTables(), engine::Preferences(), lookup),
              GetParam().language);
}

// Encoding and modifier do not matter: zh_CN.GB18030@stroke still gives zh-Hans, while zh_TW falls
// back to en. LC_ALL goes before LC_MESSAGES, and that before LANG. LC_ALL=C decides for English
// even with a Chinese LANG, but an empty LC_ALL is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageFromTheLocale,
    testing::Values(
        LocaleCase{"NothingSet", {}, "en"}, LocaleCase{"ChinaUtf8", {{"LANG", "zh_CN.UTF-8"}}, "zh-Hans"},
        LocaleCase{"Singapore", {{"LANG", "zh_SG"}}, "zh-Hans"},
        LocaleCase{"PlainChinese", {{"LANG", "zh"}}, "zh-Hans"},
        LocaleCase{"ChinaWithModifier", {{"LANG", "zh_CN.GB18030@stroke"}}, "zh-Hans"},
        LocaleCase{"Taiwan", {{"LANG", "zh_TW.UTF-8"}}, "en"},
        LocaleCase{"German", {{"LANG", "de_DE.UTF-8"}}, "en"}, LocaleCase{"CLocale", {{"LANG", "C"}}, "en"},
        LocaleCase{"AllOverridesLang", {{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
        LocaleCase{
            "MessagesOverrideLang", {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh-Hans"},
        LocaleCase{"EmptyAllIsPassedOver",
                   {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_SG.UTF-8"}},
                   "zh-Hans"}),
    [](const testing::TestParamInfo<LocaleCase>& param) { return std::string(param.param.name); });

TEST(LanguageSetting, AStoredLanguageWinsAndAnUnknownOneFallsBackToTheLocaleWithALogLine) {
    const auto chinese = [](const char* name) -> const char* {
        return std::string_view(name) == "LANG" ? "zh_CN.UTF-8" : nullptr;
    };
    engine::Preferences preferences;
    preferences.SetString(game::LanguageSetting::kPreferenceKey, "en");
    EXPECT_EQ(game::LanguageSetting::Choose(GameTables(), preferences, chinese), "en");

    // Two kinds of unusable value take the same path: a language without a table, and a value that
    // is not a string.
    for (const bool asNumber : {false, true}) {
        if (asNumber) {
            preferences.SetInt(game::LanguageSetting::kPreferenceKey, 1);
        } else {
            preferences.SetString(game::LanguageSetting::kPreferenceKey, "fr");
        }
        // A new capture in each pass, so that the count of one applies to that pass alone.
        engine::LogCapture capture;
        EXPECT_EQ(game::LanguageSetting::Choose(GameTables(), preferences, chinese), "zh-Hans");
        ASSERT_EQ(capture.Errors().size(), 1u);
        EXPECT_NE(capture.Errors()[0].find("zh-Hans"), std::string::npos) << capture.Errors()[0];
    }
}

TEST(LanguageSetting, TheSettingsRowRelabelsTheShownMenuAtOnceTheOthersWhenShownAndIsStored) {
    testing_support::TitleScene title;
    // Looks the object up by path on each call, so a later call sees the text as it is then.
    auto text = [&](const char* path) { return title.Get<engine::Text>(path).m_text; };
    title.Click("TitleMenu/Buttons/Settings");
    ASSERT_EQ(text("SettingsMenu/Panel/Title"), "SETTINGS");
    EXPECT_EQ(text("SettingsMenu/Panel/Language/Value"), "English");

    title.Click("SettingsMenu/Panel/Language");
    EXPECT_EQ(title.World().GetSystem<engine::Strings>()->Language(), "zh-Hans");
    EXPECT_EQ(text("SettingsMenu/Panel/Title"), "设置");
    EXPECT_EQ(text("SettingsMenu/Panel/Language/Value"), "简体中文");
    EXPECT_EQ(text("SettingsMenu/Panel/Music/Label"), "音乐");

    title.Press(SDL_SCANCODE_ESCAPE); // back to the title, which saves the settings
    // This label was not on screen during the switch, so it has to pick up the new language when
    // its menu is shown again.
    EXPECT_EQ(text("TitleMenu/Buttons/Settings/Label"), "设置");
    // Opens the file anew instead of asking the running game, which proves that the choice reached
    // the disk.
    const engine::Preferences stored(title.Game().Game().App().Prefs().File());
    EXPECT_EQ(stored.GetString(game::LanguageSetting::kPreferenceKey), "zh-Hans");

    title.Click("TitleMenu/Buttons/Settings");
    title.Click("SettingsMenu/Panel/Language");
    EXPECT_EQ(text("SettingsMenu/Panel/Title"), "SETTINGS") << "the row goes round both languages";
}

} // namespace
