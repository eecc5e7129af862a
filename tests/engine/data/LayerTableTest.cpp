/*
 * Checks that a layer file with a mistake is refused with the place of that mistake, and that a
 * failed Load changes nothing. A good table is loaded first, the broken text second into the same
 * object, and then the good table's names and collisions are read back.
 */
#include "engine/data/LayerTable.h"

#include "engine/data/DataError.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct BadLayers {
    const char* name;
    const char* text;
    // A JSON pointer, empty when the mistake concerns the whole document, as with a missing
    // "layers".
    std::string place;
    std::string message;
};

class BrokenLayerTable : public testing::TestWithParam<BadLayers> {};

// A broken file names its place and leaves the table it was loaded into as it was.
TEST_P(BrokenLayerTable, IsRefusedAtItsPlaceKeepingTheOldTable) {
    engine::LayerTable layers;
    // Listed layers are numbered from 1, so "Player" is 1 and "Enemy" is 2. The ignored pair makes
    // Player pass through itself, a setting that a half-finished reload would lose.
    layers.Load("layers.json", R"({"layers": ["Player", "Enemy"], "ignore": [["Player", "Player"]]})");
    try {
        layers.Load("layers.json", GetParam().text);
        FAIL() << "loaded without complaint";
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.Path(), GetParam().place) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
    // The two listed layers and layer 0 make 3.
    ASSERT_EQ(layers.Count(), 3);
    EXPECT_EQ(layers.Name(2), "Enemy");
    EXPECT_FALSE(layers.Collides(1, 1));
    EXPECT_TRUE(layers.Collides(1, 2));
}

// Places count from 0 as JSON does, so the second "Wall" is "/layers/1". Mistakes in a pair are
// reported at the pair, not at the name inside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLayerTable,
    testing::Values(BadLayers{"NoLayers", R"({"ignore": []})", "", "\"layers\" is missing"},
                    BadLayers{"LayerNotAName", R"({"layers": ["Wall", 3]})", "/layers/1",
                              "expected a string"},
                    BadLayers{"UnknownField", R"({"layers": [], "colide": []})", "/colide", "unknown field"},
                    BadLayers{"ListedTwice", R"({"layers": ["Wall", "Wall"]})", "/layers/1", "listed twice"},
                    BadLayers{"NotAPair", R"({"layers": ["Wall"], "ignore": [["Wall"]]})", "/ignore/0",
                              "expected a pair of layer names"},
                    BadLayers{"UnknownLayerInAPair", R"({"layers": ["Wall"], "ignore": [["Wall", "Sky"]]})",
                              "/ignore/0", "unknown layer \"Sky\""}),
    [](const testing::TestParamInfo<BadLayers>& param) { return std::string(param.param.name); });

} // namespace
