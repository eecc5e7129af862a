/*
 * Checks that faulty game data stops a load with a DataError naming the file, the place and the
 * reason. Each parameterized case takes a new copy of the asset folder, edits, removes or replaces
 * one file in it, starts a game over that copy and compares the caught error with the expected
 * parts. The change has to be on disk before the load, because the game is given folders and not
 * parsed data. Two plain tests complete the picture: one expects a partly switched-off enemy table
 * to load, the other lays an override folder with incomplete texts over the normal asset folders.
 */
#include "engine/core/TextFile.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using testing_support::Succeeded;

using engine::Json;

// A copy of the game's own data, loaded as the game loads it.
class GameDataCopy {
public:
    // Copying a folder puts its contents directly into the temporary folder, so a path such as
    // tables/EnemyData.json is the same below the copy as below the asset folder. The recursive
    // option is needed because the data sits in subfolders.
    GameDataCopy() {
        std::filesystem::copy(DREAMARENA_ASSET_DIR, m_copy.Path(), std::filesystem::copy_options::recursive);
    }
    // The returned reference belongs to the temporary folder member and is valid only as long as
    // this object lives.
    const std::filesystem::path& Path() const { return m_copy.Path(); }
    // The game exists only for this statement: constructing it does the loading, and it is
    // destroyed again at the closing brace. A DataError thrown by the constructor passes through
    // to the caller, which is what the tests catch. The generated folder is handed over beside the
    // copy and is not copied itself, so no case may edit files in it.
    void Load() const { testing_support::TestGame game({m_copy.Path(), DREAMARENA_GENERATED_DIR}); }

private:
    // Initialized before the constructor body runs, which needs its path as the target of the
    // copy.
    testing_support::TempDir m_copy;
};

// Renames the table entry of this name, which must be there.
void RenameEntry(Json& table, const std::string& from, const std::string& to) {
    // Iterates by reference so that the new name lands in the caller's document. The search ends
    // at the first match; a later entry with the same name would keep it.
    for (Json& entry : table["data"]) {
        if (entry["m_name"] == from) {
            entry["m_name"] = to;
            return;
        }
    }
    // Reached only when no entry matched. This marks the running test as failed but does not end
    // it, so the load still follows with the table unchanged.
    ADD_FAILURE() << "no entry named " << from;
}

// One of the game's own data files with one mistake in it, in a copy of the game's data.
struct BrokenGameFile {
    // Also becomes the last part of the test's name through the generator lambda at the end of the
    // case list, so it must be unique there and hold only characters GoogleTest accepts, such as
    // letters and digits.
    const char* name;
    const char* file; // below the asset folder
    // Receives the parsed file and edits it in place; the test writes the result back over the
    // file it came from.
    std::function<void(Json&)> breakIt;
    // May differ from the edited file, because a mistake can surface where the data is used.
    // Erasing the "Fire" button from input.json, for example, is expected to be reported for
    // templates/round/hud/StageHud.json, which asks for that button.
    const char* errorFile; // the file the error must name (below its folder)
    // Compared as a prefix, so a case can leave the end open: "/data/" accepts a row of any
    // number, while "/data/1/m_bgm" pins down row and field.
    const char* path;      // and the place in it (its start)
    // Searched for anywhere in the error's full text, so wording around it can change without
    // touching the case.
    const char* message;   // a part of the message
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a failing
// parameter by its name instead of dumping the bytes of the struct.
void PrintTo(const BrokenGameFile& c, std::ostream* out) {
    *out << c.name;
}

// The stage object's component of a type in a stage scene.
Json& StageComponent(Json& scene, const std::string& type) {
    // Looks only at the components of top-level objects, in file order, and returns the first one
    // of the type. The result refers into the scene passed in, so an assignment through it changes
    // the document that is written back.
    for (Json& object : scene["objects"]) {
        // Not each object has to carry a component list, so the key is tested before it is
        // indexed.
        if (!object.contains("components")) {
            continue;
        }
        for (Json& component : object["components"]) {
            if (component["type"] == type) {
                return component;
            }
        }
    }
    // There is no reference to return without a match. The throw happens while the case is being
    // prepared, outside the test's try block, so it cannot be mistaken for the DataError the test
    // waits for.
    throw std::logic_error("the stage scene has no " + type);
}

// Finds the component by its type, whereas the cases expect a fixed place such as
// "/objects/2/components/1". Moving the component within a stage scene therefore leaves the edit
// working but changes the path the case must name.
Json& StageController(Json& scene) {
    return StageComponent(scene, "GameSceneManager");
}

// Needs no state of its own; it only ties the test body to its parameter type.
class BrokenGameData : public testing::TestWithParam<BrokenGameFile> {};

// Runs once for each case: read one file of the copy, apply the mistake, write it back, load, and
// check the three parts of the error separately so that a failure shows which part is off.
TEST_P(BrokenGameData, StopsTheLoadNamingTheFileAndThePlace) {
    const BrokenGameFile& c = GetParam();
    // Made anew for each case, so a mistake written by one case cannot reach another.
    const GameDataCopy data;
    Json json = engine::ReadJsonFile(data.Path() / c.file);
    c.breakIt(json);
    // Fatal on purpose: if the edited file were not written, the copy would still hold the good
    // data and the missing error would point to the wrong cause.
    ASSERT_TRUE(Succeeded(engine::WriteFileAtomically(data.Path() / c.file, json.dump(2))));
    try {
        data.Load();
        // Reached only if the load went through. Only DataError is caught below; an exception of
        // an unrelated type leaves the body and GoogleTest reports it as a failure.
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        // The file lies in a temporary folder whose path the case cannot know, so only the end is
        // compared.
        EXPECT_TRUE(error.File().ends_with(c.errorFile)) << error.what();
        EXPECT_TRUE(error.Path().starts_with(c.path)) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// The edits address rows by index and lean on the shipped data. The case that sets m_spawnMin of
// row 1 to 4 expects "(4 > 3)", which holds only while that row's m_spawnMax is 3. Changing,
// inserting or reordering rows in the assets can therefore require a change here, in the edit as
// well as in the expected path.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGameData,
    testing::Values(
        BrokenGameFile{"StageMusicNotInTheMusicTable", "tables/StageData.json",
                       [](Json& j) { j["data"][1]["m_bgm"] = "Stage_9"; }, "tables/StageData.json",
                       "/data/1/m_bgm", "no music track named \"Stage_9\" in BGMData"},
        BrokenGameFile{"EnemyWithoutAPool", "tables/EnemyData.json",
                       [](Json& j) { j["data"][2]["m_name"] = "Ghost"; }, "tables/EnemyData.json",
                       "/data/2/m_name", "no pool named \"Enemy_Ghost\""},
        BrokenGameFile{"BossWithoutAPool", "tables/BossData.json",
                       [](Json& j) {
                           j["data"][0]["m_name"] = "Nobody";
                           // The row is switched on as well, so the case does not depend on
                           // whether the shipped row is disabled.
                           j["data"][0]["m_disabled"] = false;
                       },
                       "tables/BossData.json", "/data/0/m_name", "no pool named \"Boss_Nobody\""},
        BrokenGameFile{"PoolNameTwice", "tables/ObjectPoolData.json",
                       [](Json& j) { j["data"].push_back(j["data"][3]); }, "tables/ObjectPoolData.json",
                       "/data/", "is used twice"},
        BrokenGameFile{"HugeBurstOfEnemies", "tables/EnemyData.json",
                       [](Json& j) { j["data"][0]["m_spawnMax"] = 500; }, "tables/EnemyData.json",
                       "/data/0/m_spawnMax", "must be between 0 and 100, found 500"},
        BrokenGameFile{"HugeSpawnWeight", "tables/EnemyData.json",
                       [](Json& j) { j["data"][0]["m_weight"] = 2000000000; }, "tables/EnemyData.json",
                       "/data/0/m_weight", "must be between"},
        BrokenGameFile{"StageIndexOutsideTheStageTable", "scenes/Dream_0.json",
                       [](Json& j) { StageController(j)["m_stageIndex"] = 7; }, "scenes/Dream_0.json",
                       "/objects/2/components/1/m_stageIndex", "no stage at index 7"},
        BrokenGameFile{"NoPortals", "scenes/Dream_1.json",
                       [](Json& j) { StageController(j)["m_portals"] = Json::array(); },
                       "scenes/Dream_1.json", "/objects/2/components/1/m_portals",
                       "needs one portal more than there are levels"},
        BrokenGameFile{"NoBoxTemplate", "scenes/Dream_1.json",
                       [](Json& j) { StageComponent(j, "StageSpawner").erase("m_boxPrefab"); },
                       "scenes/Dream_1.json", "/objects/2/components/2", "m_boxPrefab is not set"},
        BrokenGameFile{"SpawnSettingOnTheController", "scenes/Dream_0.json",
                       [](Json& j) { StageController(j)["m_boxSpawnSafeDistance"] = 4; },
                       "scenes/Dream_0.json", "/objects/2/components/1/m_boxSpawnSafeDistance",
                       "unknown field \"m_boxSpawnSafeDistance\" of GameSceneManager"},
        BrokenGameFile{"NoSpawnRectangles", "scenes/Dream_2.json",
                       [](Json& j) {
                           // Both corner lists are emptied together, so they still agree in length
                           // and the mistake left is that there are no levels at all. The error is
                           // expected at the bottom-left list.
                           StageController(j)["m_boxSpawnBoundsBottomLeft"] = Json::array();
                           StageController(j)["m_boxSpawnBoundsTopRight"] = Json::array();
                       },
                       "scenes/Dream_2.json", "/objects/2/components/1/m_boxSpawnBoundsBottomLeft",
                       "at least one level"},
        BrokenGameFile{"NoFireButton", "input.json", [](Json& j) { j["buttons"].erase("Fire"); },
                       "templates/round/hud/StageHud.json", "", "no button named \"Fire\""},
        BrokenGameFile{"NoPauseButton", "input.json", [](Json& j) { j["buttons"].erase("Cancel"); },
                       "input.json", "/buttons", "no button \"Cancel\""},
        BrokenGameFile{"TextMissingFromOneLanguage", "strings/zh-Hans.json",
                       [](Json& j) { j["texts"].erase("pause.resume"); }, "strings/zh-Hans.json", "/texts",
                       "has no text \"pause.resume\""},
        BrokenGameFile{"WeaponNameNotInTheTables", "tables/WeaponData.json",
                       [](Json& j) { j["data"][2]["m_displayName"] = "weapon.laser"; },
                       "tables/WeaponData.json", "/data/2/m_displayName", "no text \"weapon.laser\""},
        BrokenGameFile{"WeaponWithoutADisplayName", "tables/WeaponData.json",
                       [](Json& j) { j["data"][1].erase("m_displayName"); }, "tables/WeaponData.json",
                       "/data/1", "has no m_displayName"},
        BrokenGameFile{"NegativeEnemyWeight", "tables/EnemyData.json",
                       [](Json& j) { j["data"][3]["m_weight"] = -1; }, "tables/EnemyData.json",
                       "/data/3/m_weight", "must be between 0 and 1000, found -1"},
        BrokenGameFile{"SpawnMinimumAboveMaximum", "tables/EnemyData.json",
                       [](Json& j) { j["data"][1]["m_spawnMin"] = 4; }, "tables/EnemyData.json",
                       "/data/1/m_spawnMin", "is above m_spawnMax (4 > 3)"},
        BrokenGameFile{"EveryEnemyWeightZero", "tables/EnemyData.json",
                       [](Json& j) {
                           // Zero is a legal weight for a single enemy, so no row is wrong by
                           // itself. Only the sum of them leaves nothing to spawn, which is why
                           // the expected place is the whole "/data" array.
                           for (Json& enemy : j["data"]) {
                               enemy["m_weight"] = 0;
                           }
                       },
                       "tables/EnemyData.json", "/data", "no enemy can spawn"},
        BrokenGameFile{"EveryEnemyDisabledOrWeightZero", "tables/EnemyData.json",
                       [](Json& j) {
                           // Mixes the two ways of switching an enemy off. All rows are disabled
                           // first, then row 0 is enabled again with weight 0, so a check that
                           // looked at only one of the two settings would still find a candidate:
                           // row 0 by its enabled state, or another row by its weight.
                           for (Json& enemy : j["data"]) {
                               enemy["m_disabled"] = true;
                           }
                           // Has to come after the loop, which would otherwise disable this row
                           // again.
                           j["data"][0]["m_disabled"] = false;
                           j["data"][0]["m_weight"] = 0;
                       },
                       "tables/EnemyData.json", "/data", "no enemy can spawn"},
        BrokenGameFile{"WeaponNameTwice", "tables/WeaponData.json",
                       [](Json& j) { j["data"][3]["m_name"] = j["data"][1]["m_name"]; },
                       "tables/WeaponData.json", "/data/3/m_name", "is used twice"},
        BrokenGameFile{"EveryBossDisabledOrSpecial", "tables/BossData.json",
                       [](Json& j) {
                           // Leaves exactly one enabled boss, row 2, and makes it special. Each
                           // boss is then ruled out by one of the two conditions, and the table as
                           // a whole is reported.
                           for (Json& boss : j["data"]) {
                               boss["m_disabled"] = true;
                           }
                           j["data"][2]["m_disabled"] = false;
                           j["data"][2]["m_specialBoss"] = true;
                       },
                       "tables/BossData.json", "/data", "needs a boss that is neither disabled nor special"},
        // Names the code asks for, renamed in their tables.
        BrokenGameFile{"PoolTheCodeSpawnsRenamed", "tables/ObjectPoolData.json",
                       [](Json& j) { RenameEntry(j, "Get Cloud", "Get Clouds"); },
                       "tables/ObjectPoolData.json", "",
                       "no pool named \"Get Cloud\" in ObjectPoolData, which the game's code asks for"},
        BrokenGameFile{"SoundTheCodePlaysRenamed", "tables/SFXData.json",
                       [](Json& j) { RenameEntry(j, "UI_Button", "UI_Click"); }, "tables/SFXData.json", "",
                       "no sound named \"UI_Button\" in SFXData, which the game's code asks for"},
        // A field's default (DamageableEntity's hit sound) counts as a name the code asks for.
        BrokenGameFile{"SoundAFieldDefaultsToRenamed", "tables/SFXData.json",
                       [](Json& j) { RenameEntry(j, "General_Hit", "Hit"); }, "tables/SFXData.json", "",
                       "no sound named \"General_Hit\" in SFXData, which the game's code asks for"},
        BrokenGameFile{"MusicTheCodePlaysRenamed", "tables/BGMData.json",
                       [](Json& j) { RenameEntry(j, "Boss", "Boss Fight"); }, "tables/BGMData.json", "",
                       "no music track named \"Boss\" in BGMData, which the game's code asks for"},
        BrokenGameFile{"NoBossRows", "tables/BossData.json", [](Json& j) { j["data"] = Json::array(); },
                       "tables/BossData.json", "/data", "needs a boss that is neither disabled nor special"},
        BrokenGameFile{"ZeroColliderRadius", "templates/effects/Explosion.json",
                       [](Json& j) { j["components"][1]["m_radius"] = 0; },
                       "templates/effects/Explosion.json", "/components/1/m_radius",
                       "must be greater than 0"},
        BrokenGameFile{"NegativeColliderRadius", "templates/effects/Explosion.json",
                       [](Json& j) { j["components"][1]["m_radius"] = -1; },
                       "templates/effects/Explosion.json", "/components/1/m_radius",
                       "must be greater than 0"},
        BrokenGameFile{"WallScaledToNothing", "scenes/Dream_0.json",
                       [](Json& j) {
                           // Only x is 0 while y stays 24, so the case shows that one flat axis is
                           // enough for the error.
                           j["objects"][7]["children"][3]["scale"] = {0, 24, 1};
                       },
                       "scenes/Dream_0.json", "/objects/7/children/3/scale", "x and y must not be 0"},
        BrokenGameFile{"SpawnRectangleCornersSwapped", "scenes/Dream_0.json",
                       [](Json& j) {
                           // Must be a reference: a copy would be swapped and thrown away, leaving
                           // the scene as it was.
                           Json& stage = StageController(j);
                           // Exchanges the two corners of the first level only, so the expected
                           // path ends in index 0 of the top-right list. The lists keep their
                           // lengths and the other levels stay valid.
                           std::swap(stage["m_boxSpawnBoundsBottomLeft"][0],
                                     stage["m_boxSpawnBoundsTopRight"][0]);
                       },
                       "scenes/Dream_0.json", "/objects/2/components/1/m_boxSpawnBoundsTopRight/0",
                       "lies below or left of its bottom-left corner"},
        BrokenGameFile{"UnknownPadButtonName", "tables/PadButtonNames.json",
                       [](Json& j) { j["data"][9]["m_name"] = "leftbumper"; }, "tables/PadButtonNames.json",
                       "/data/9/m_name", "no gamepad button is named \"leftbumper\""},
        BrokenGameFile{"EmptyShotPalette", "tables/ShotPalette.json",
                       [](Json& j) { j["data"] = Json::array(); }, "tables/ShotPalette.json", "/data",
                       "needs a colour for each side of a shot"},
        BrokenGameFile{"NoKeyRows", "templates/services/SignInScreen.json",
                       [](Json& j) { j["components"][5]["m_keyRows"] = Json::array(); },
                       "templates/services/SignInScreen.json", "/components/5/m_keyRows",
                       "needs at least one row of keys"},
        BrokenGameFile{"AnEmptyKeyRow", "templates/services/SignInScreen.json",
                       [](Json& j) { j["components"][5]["m_keyRows"][2] = ""; },
                       "templates/services/SignInScreen.json", "/components/5/m_keyRows",
                       "row 2 has no keys"},
        BrokenGameFile{"NegativeNameLength", "templates/services/SignInScreen.json",
                       [](Json& j) { j["components"][5]["m_maxLength"] = -1; },
                       "templates/services/SignInScreen.json", "/components/5/m_maxLength",
                       "must be between 1 and 64, found -1"},
        BrokenGameFile{"NoInputContexts", "input.json",
                       [](Json& j) { j["buttons"]["Submit"]["contexts"] = Json::array(); }, "input.json",
                       "/buttons/Submit/contexts", "names no context"},
        BrokenGameFile{"AnInputContextWithoutAName", "input.json",
                       [](Json& j) { j["axes"]["Horizontal"]["contexts"][1] = ""; }, "input.json",
                       "/axes/Horizontal/contexts/1", "a context needs a name"},
        BrokenGameFile{"NoTitleMusic", "tables/BGMData.json", [](Json& j) { j["data"].erase(0); },
                       "scenes/Title.json", "/objects/2/children/2/components/1/m_bgmName",
                       "no music track named \"Title\" in BGMData"},
        BrokenGameFile{"UnknownDeathSound", "templates/bosses/Boss_Ombrin.json",
                       [](Json& j) { j["components"][2]["m_deathSFX"][0] = "Boss_Deth"; },
                       "templates/bosses/Boss_Ombrin.json", "/components/2/m_deathSFX/0",
                       "no sound named \"Boss_Deth\" in SFXData"},
        BrokenGameFile{"UnknownSpawnTemplate", "templates/combat/Projectile_LaunchedEnemy.json",
                       [](Json& j) { j["components"][2]["m_spawnOnDeath"][1] = "Particle_Enemy_Dead"; },
                       "templates/combat/Projectile_LaunchedEnemy.json", "/components/2/m_spawnOnDeath/1",
                       "no pool named \"Particle_Enemy_Dead\" in ObjectPoolData"},
        BrokenGameFile{
            "SceneTextNotInTheTables", "scenes/Title.json",
            [](Json&
                   j) { j["objects"][0]["components"].push_back({{"type", "Text"}, {"m_key", "title.nope"}}); },
            "scenes/Title.json", "/objects/0/components/", "no text \"title.nope\""}),
    [](const testing::TestParamInfo<BrokenGameFile>& param) { return std::string(param.param.name); });

// The game's data with one file taken away or replaced by something that is not a file.
struct MissingGameFile {
    const char* name;
    // Must exist in the shipped data, since the test's starting point is that this file has been
    // taken away.
    const char* file; // below the asset folder
    // Called with the full path after the original is gone. An empty body means that the file
    // simply stays missing. A plain function pointer is enough because the lambdas capture
    // nothing.
    void (*replace)(const std::filesystem::path& file);
    // Can name a folder instead of a file: when the sign-in template is gone, no file is left to
    // blame and the error is expected for "templates".
    const char* errorFile;
    const char* message;
};

void PrintTo(const MissingGameFile& c, std::ostream* out) {
    *out << c.name;
}

// A separate fixture from BrokenGameData because its parameter is of another type; the tests
// differ in that no JSON is read or edited here.
class MissingGameData : public testing::TestWithParam<MissingGameFile> {};

// Checks file and message only. The fault concerns the file as a whole, so there is no place
// inside it to compare.
TEST_P(MissingGameData, StopsTheLoadNamingTheFile) {
    const MissingGameFile& c = GetParam();
    const GameDataCopy data;
    // The original has to go first, because neither a symbolic link nor a folder can be created at
    // a path that a file still occupies.
    std::filesystem::remove(data.Path() / c.file);
    c.replace(data.Path() / c.file);
    try {
        data.Load();
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        EXPECT_TRUE(error.File().ends_with(c.errorFile)) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Covers a file that is simply absent, a template that is absent, a link that leads elsewhere and
// a folder in a file's place. Each is expected to give its own message instead of a general read
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingGameData,
    testing::Values(MissingGameFile{"NoInputMap", "input.json", [](const std::filesystem::path&) {},
                                    "input.json", "missing from every asset folder"},
                    MissingGameFile{"NoSignInScreen", "templates/services/SignInScreen.json",
                                    [](const std::filesystem::path&) {}, "templates",
                                    "no template named \"SignInScreen\""},
                    MissingGameFile{"LanguageLinkedToDevZero", "strings/zh-Hans.json",
                                    [](const std::filesystem::path& file) {
                                        // /dev/zero delivers bytes without end, so reading it to
                                        // its end would never finish. The expected message shows
                                        // that the load has to refuse the link because of where it
                                        // leads.
                                        std::filesystem::create_symlink("/dev/zero", file);
                                    },
                                    "strings/zh-Hans.json", "leads outside the asset folder"},
                    MissingGameFile{
                        "TableThatIsAFolder", "tables/BossData.json",
                        [](const std::filesystem::path& file) { std::filesystem::create_directories(file); },
                        "tables/BossData.json", "a folder, not a file"}),
    [](const testing::TestParamInfo<MissingGameFile>& param) { return std::string(param.param.name); });

// The counterpart to the cases in which no enemy can spawn: switching off single rows, one by
// weight and one by flag, must not stop the load as long as other rows can still be chosen.
TEST(GameData, AZeroWeightSwitchesOneEnemyOffAndTheRestStillLoad) {
    const GameDataCopy data;
    Json enemies = engine::ReadJsonFile(data.Path() / "tables/EnemyData.json");
    // Row 0 goes out by weight and row 1 by flag, so both settings are shown to be legal in one
    // load.
    enemies["data"][0]["m_weight"] = 0;
    enemies["data"][1]["m_disabled"] = true;
    ASSERT_TRUE(
        Succeeded(engine::WriteFileAtomically(data.Path() / "tables/EnemyData.json", enemies.dump(2))));
    EXPECT_NO_THROW(data.Load());
}

// Uses a key that is expected to be reported as used by the game's code, so the error names the
// text table and not a scene or template that refers to it.
TEST(GameTexts, AKeyOnlyTheCodeUsesMissingFromBothTablesStopsTheLoadNamingTheTableAndTheKey) {
    // Holds just the two edited text tables; everything else comes from the normal folders.
    // Declared before the game so that it outlives it.
    testing_support::TempDir overrides;
    // The key is removed from both languages, because a key missing from only one is a different
    // mistake with its own message, covered by the case TextMissingFromOneLanguage.
    for (const char* file : {"strings/en.json", "strings/zh-Hans.json"}) {
        Json json = engine::ReadJsonFile(std::filesystem::path(DREAMARENA_ASSET_DIR) / file);
        json["texts"].erase("stage.high_score");
        overrides.Write(file, json.dump(2));
    }
    auto folders = testing_support::TestGame::GameAssetFolders();
    // Placed in front so that the edited tables are found before the shipped ones of the same
    // name. Behind them, the complete tables would be used and no error would come.
    folders.insert(folders.begin(), overrides.Path());
    try {
        testing_support::TestGame game(folders);
        FAIL() << "no error for a missing text";
    } catch (const engine::DataError& error) {
        // Both tables lack the key, and the English one is the one the error must name.
        EXPECT_TRUE(error.File().ends_with("strings/en.json")) << error.what();
        EXPECT_NE(std::string(error.what()).find("no text \"stage.high_score\", used by the game's code"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
