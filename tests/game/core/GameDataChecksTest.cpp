/*
 * Checks that a mistake in the game's data stops the load with an error that leads to the mistake.
 * A test reads a real asset file, damages the parsed copy and writes it to a temporary folder
 * placed ahead of the game's own folders. Building a TestGame over those folders must then throw a
 * DataError, whose file, path and message are compared with the expected ones. Most mistakes are
 * rows of a parameter table; a text missing from both languages has a test of its own, because it
 * needs two damaged files.
 */
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/platform/TextFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Json;

// One of the game's own data files with one mistake in it, put in a folder searched before the
// game's, so that it takes the real file's place.
struct BrokenGameFile {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Used both to read the real file and to write the damaged copy, because the copy hides the
    // original only under the same relative path.
    const char* file; // below the asset folder
    // Edits the parsed file in place before it is written out.
    std::function<void(Json&)> breakIt;
    // Can differ from the damaged file: without the Fire button in input.json, the error names the
    // HUD template that asks for it.
    const char* errorFile; // the file the error must name (below its folder)
    // Compared as a prefix, so "/data/" accepts any row and an empty string accepts any place.
    const char* path;      // and the place in it (its start)
    const char* message;   // a part of the message
};

// GoogleTest finds this by argument type and uses it to show the parameter in its output;
// otherwise it would print the struct as raw bytes.
void PrintTo(const BrokenGameFile& c, std::ostream* out) {
    *out << c.name;
}

// Returns a reference into the given scene, so that a case can edit the component where it stands.
// The search goes by type, but the expected error paths still name object 2 and component 1, so
// reordering the scene files means updating those paths.
Json& StageController(Json& scene) {
    for (Json& object : scene["objects"]) {
        // Indexing a missing key of a non-const Json object would insert a null entry and alter
        // the scene beyond the intended mistake.
        if (!object.contains("components")) {
            continue;
        }
        for (Json& component : object["components"]) {
            if (component["type"] == "GameSceneManager") {
                return component;
            }
        }
    }
    // Not a DataError, so a scene without the component fails the test instead of passing as the
    // expected load error.
    throw std::logic_error("the stage scene has no GameSceneManager");
}

class BrokenGameData : public testing::TestWithParam<BrokenGameFile> {};

// The load happens in the TestGame constructor, so reaching the line after it means that the
// mistake went unnoticed. An exception of another type is not caught here and fails the test as
// well.
TEST_P(BrokenGameData, StopsTheLoadNamingTheFileAndThePlace) {
    const BrokenGameFile& c = GetParam();
    testing_support::TempDir overrides;
    Json json = engine::ReadJsonFile(std::filesystem::path(DREAMARENA_ASSET_DIR) / c.file);
    c.breakIt(json);
    overrides.Write(c.file, json.dump(2));
    auto folders = testing_support::TestGame::GameAssetFolders();
    // Folders are searched in order, so the overrides must come first to win over the real file.
    folders.insert(folders.begin(), overrides.Path());
    try {
        testing_support::TestGame game(folders);
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        // The full name starts with the temporary folder or the asset folder, so just its end can
        // be compared.
        EXPECT_TRUE(error.File().ends_with(c.errorFile)) << error.what();
        EXPECT_TRUE(error.Path().starts_with(c.path)) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// Cases that rename an entry rely on pool names being built from a prefix and the entry's name:
// "Ghost" in the enemy table is looked up as "Enemy_Ghost", and "Nobody" in the boss table as
// "Boss_Nobody". Row numbers in the expected paths count from 0, matching the index that the
// lambda edits.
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
                           // Set explicitly, so that the case does not depend on the flag in the
                           // real table.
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
        BrokenGameFile{"NoSpawnRectangles", "scenes/Dream_2.json",
                       [](Json& j) {
                           // Both corner lists are emptied together. Their lengths still agree, so
                           // the error is about having no level and not about a mismatch.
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
        BrokenGameFile{
            "SceneTextNotInTheTables", "scenes/Title.json",
            [](Json& j) {
                // Appended behind the existing components, so its index depends on the scene; the
                // expected path therefore stops at "/components/".
                j["objects"][0]["components"].push_back({{"type", "Text"}, {"m_key", "title.nope"}});
            },
            "scenes/Title.json", "/objects/0/components/", "no text \"title.nope\""}),
    [](const testing::TestParamInfo<BrokenGameFile>& param) { return std::string(param.param.name); });

// With the key gone from both languages the two tables still agree with each other, so comparing
// them cannot reveal the loss. It has to be found by checking the keys that the code asks for.
TEST(GameTexts, AKeyOnlyTheCodeUsesMissingFromBothTablesStopsTheLoadNamingTheTableAndTheKey) {
    testing_support::TempDir overrides;
    for (const char* file : {"strings/en.json", "strings/zh-Hans.json"}) {
        Json json = engine::ReadJsonFile(std::filesystem::path(DREAMARENA_ASSET_DIR) / file);
        json["texts"].erase("stage.high_score");
        overrides.Write(file, json.dump(2));
    }
    auto folders = testing_support::TestGame::GameAssetFolders();
    folders.insert(folders.begin(), overrides.Path());
    try {
        testing_support::TestGame game(folders);
        FAIL() << "no error for a missing text";
    } catch (const engine::DataError& error) {
        // The key is missing from both tables, and the error is expected to name the English one.
        EXPECT_TRUE(error.File().ends_with("strings/en.json")) << error.what();
        EXPECT_NE(std::string(error.what()).find("no text \"stage.high_score\", used by the game's code"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
