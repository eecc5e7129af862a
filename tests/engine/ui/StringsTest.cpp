/*
 * Exercises string tables from disk to screen. Assets writes an English table, a French table and
 * a label template into a temporary folder, then loads them through an AssetDatabase. The load
 * tests overwrite one of those files first and examine the DataError that stops the load. The
 * LiveTexts tests load the files unchanged, add a Strings system to a World and watch how Text
 * components follow SetLanguage. Files have to be written before Load, and the database has to be
 * loaded before Tables is asked for anything.
 */
#include "engine/ui/Strings.h"

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Lists no locale and is the default, so the locale test reaches it as the fallback. The French
// cases below must match its four keys and their placeholder numbers.
const char* const kEnglish = R"({
  "locales": [],
  "default": true,
  "texts": {"hello": "Hello", "score": "Score {0} of {1}", "weapon": "Spread", "got": "Got {0}!"}
})";
// The score text uses its placeholders in the opposite order to the English one, so a formatter
// that filled them by position instead of by number would be caught.
const char* const kFrench = R"({
  "locales": ["fr_FR", "fr"],
  "texts": {"hello": "Bonjour", "score": "{1} : {0} points", "weapon": "Éventail", "got": "{0} !"}
})";
const char* const kLabel = R"({
  "name": "Label",
  "components": [{"type": "RectTransform"}, {"type": "Text", "m_key": "hello"}]
})";

// Asset folders with string tables (and whatever else a test writes), loaded as the game loads.
struct Assets {
    testing_support::TempDir folder;
    engine::TypeRegistry types;
    std::unique_ptr<engine::AssetDatabase> database;

    // Writes the files without loading them, which leaves a test free to replace one before it
    // calls Load or LoadError.
    Assets() {
        folder.Write("strings/en.json", kEnglish);
        folder.Write("strings/fr.json", kFrench);
        folder.Write("templates/Label.json", kLabel);
    }
    // The types are registered and the loaders added before LoadAll, which reads the folder with
    // both. LoadAll throws a DataError on bad data.
    void Load() {
        engine::RegisterEngineTypes(types);
        database = std::make_unique<engine::AssetDatabase>(types, std::vector{folder.Path()});
        engine::AddEngineAssetLoaders(*database);
        database->LoadAll();
    }
    // The DataError the load stops with.
    engine::DataError LoadError() {
        try {
            Load();
        } catch (const engine::DataError& error) {
            return error;
        }
        // Reached when nothing was thrown. ADD_FAILURE marks the test as failed without returning,
        // which suits a function that must return a value; the empty error then lets the caller's
        // checks run on.
        ADD_FAILURE() << "the load did not fail";
        return engine::DataError("", "", "");
    }
    // Needs a completed Load, because database is null until then.
    const engine::StringTables* Tables() const {
        return database->Find<engine::StringTables>(engine::StringTables::kAssetName);
    }
};

struct BrokenTable {
    const char* name;
    const char* french;    // the French table's text
    const char* errorFile; // the file the error names
    const char* message;   // a part of its message
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const BrokenTable& c, std::ostream* out) {
    *out << c.name;
}

class BrokenStringTables : public testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenStringTables, StopTheLoadNamingTheFileAndTheKey) {
    Assets assets;
    // Replaces the French table alone, so each case is judged next to the valid English one.
    assets.folder.Write("strings/fr.json", GetParam().french);
    const engine::DataError error = assets.LoadError();
    // The comparison is by ending because the front of the path is the temporary folder, which
    // differs between runs.
    EXPECT_TRUE(error.File().ends_with(GetParam().errorFile)) << error.what();
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
}

// Each case breaks one rule and keeps the rest valid. KeyOnlyInOneTable blames en.json, since that
// is the table lacking "bye". SamePlaceholderCountOtherNumbers uses {1} and {2} where English has
// {0} and {1}: two each, so comparing counts would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStringTables,
    testing::Values(
        BrokenTable{"NotJson", R"({"texts": {"hello": "Bonjour",)", "strings/fr.json", "line"},
        BrokenTable{"TextsNotAnObject", R"({"texts": ["Bonjour"]})", "strings/fr.json",
                    "expected an object of texts by key"},
        BrokenTable{"TextNotAString", R"({"texts": {"hello": 5}})", "strings/fr.json", "expected a text"},
        BrokenTable{"UnknownField", R"({"text": {}})", "strings/fr.json", "unknown field \"text\""},
        BrokenTable{"KeyMissing",
                    R"({"texts": {"hello": "Bonjour", "score": "{0} {1}", "weapon": "Éventail"}})",
                    "strings/fr.json", "has no text \"got\""},
        BrokenTable{
            "KeyOnlyInOneTable",
            R"({"texts": {"hello": "B", "score": "{0} {1}", "weapon": "É", "got": "{0}", "bye": "Salut"}})",
            "strings/en.json", "has no text \"bye\", which"},
        BrokenTable{"OtherPlaceholders",
                    R"({"texts": {"hello": "Bonjour", "score": "{0} points", "weapon": "É", "got": "{0}"}})",
                    "strings/fr.json", "other placeholders"},
        BrokenTable{"SamePlaceholderCountOtherNumbers",
                    R"({"texts": {"hello": "Bonjour", "score": "{1} : {2}", "weapon": "É", "got": "{0}"}})",
                    "strings/fr.json", "other placeholders"},
        BrokenTable{
            "TwoDefaults",
            R"({"default": true, "texts": {"hello": "B", "score": "{0}{1}", "weapon": "É", "got": "{0}"}})",
            "strings/fr.json", "only one language can be the default"}),
    [](const testing::TestParamInfo<BrokenTable>& param) { return std::string(param.param.name); });

TEST(StringTables, AKeyATemplateUsesThatTheTablesLackStopsTheLoadNamingTheTemplateAndTheKey) {
    Assets assets;
    assets.folder.Write("templates/Label.json",
                        R"({"name": "Label", "components": [{"type": "Text", "m_key": "farewell"}]})");
    const engine::DataError error = assets.LoadError();
    EXPECT_TRUE(error.File().ends_with("templates/Label.json")) << error.what();
    // The path counts components from zero, and the replacement template has Text as its sole
    // component, hence index 0.
    EXPECT_EQ(error.Path(), "/components/0/m_key");
    EXPECT_NE(std::string(error.what()).find("no text \"farewell\""), std::string::npos) << error.what();
}

TEST(StringTables, TheLocaleChoosesTheTableThatListsIt) {
    Assets assets;
    assets.Load();
    const engine::StringTables& tables = *assets.Tables();
    // The encoding suffix does not prevent a match with the listed "fr_FR". By contrast "fr_CA" is
    // not shortened to "fr" and falls back to the default table.
    EXPECT_EQ(tables.ForLocale("fr_FR.UTF-8").id, "fr");
    EXPECT_EQ(tables.ForLocale("fr").id, "fr");
    EXPECT_EQ(tables.ForLocale("fr_CA").id, "en") << "only the locales listed";
    EXPECT_EQ(tables.ForLocale("").id, "en");
}

class LiveTexts : public testing::Test {
protected:
    // The load comes first, because the world and the Strings system are both handed pointers to
    // what it creates.
    void SetUp() override {
        assets.Load();
        world = std::make_unique<engine::World>(engine::WorldContext{assets.database.get()});
        strings = &world->AddSystem<engine::Strings>(assets.Tables());
    }
    engine::Text& NewText() {
        return *world->Instantiate(*assets.database->Find<engine::Template>("Label"))
                    .GetComponent<engine::Text>();
    }

    // Declared before world, so it is destroyed after it and the database outlives the objects
    // that point into it.
    Assets assets;
    std::unique_ptr<engine::World> world;
    engine::Strings* strings = nullptr;
};

TEST_F(LiveTexts, ALanguageSwitchRelabelsShownTextsAtOnceAndHiddenOnesWhenShown) {
    engine::Text& shown = NewText();
    engine::Text& hidden = NewText();
    const engine::TextKey weapon("weapon");
    shown.SetText(engine::TextKey("score"), {7, "Ana"});
    // The value is itself a key. It is looked up first, giving "Spread", which then fills {0} in
    // "Got {0}!".
    hidden.SetText(engine::TextKey("got"), {weapon});
    hidden.GetObject().SetActive(false);
    EXPECT_EQ(shown.m_text, "Score 7 of Ana");
    EXPECT_EQ(hidden.m_text, "Got Spread!");

    ASSERT_TRUE(strings->SetLanguage("fr"));
    EXPECT_EQ(shown.m_text, "Ana : 7 points") << "re-labelled without a frame";
    // The text was hidden during the switch, so becoming active is what must bring it up to date.
    hidden.GetObject().SetActive(true);
    EXPECT_EQ(hidden.m_text, "Éventail !") << "a key given as a value follows the language too";

    EXPECT_FALSE(strings->SetLanguage("de"));
    EXPECT_EQ(strings->Language(), "fr");
    // A plain string replaces the key set earlier, so the next switch has nothing to look up for
    // this text.
    shown.SetText("12!");
    ASSERT_TRUE(strings->SetLanguage("en"));
    EXPECT_EQ(shown.m_text, "12!") << "a text set as it is stays as it is";
}

TEST_F(LiveTexts, DataKeysShowTheirTextAndPlaceholdersWithoutAValueStay) {
    EXPECT_EQ(NewText().m_text, "Hello");
    // One value is given for two placeholders: 3 fills {0}, and {1} is left as written. A key
    // found in no table comes back as its own name, as the next check shows.
    EXPECT_EQ(strings->Format(engine::TextKey("score"), std::vector<engine::TextArg>{3}), "Score 3 of {1}");
    EXPECT_EQ(strings->Format(engine::TextKey("nothing")), "nothing");
}

} // namespace
