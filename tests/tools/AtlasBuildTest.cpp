/*
 * Checks the path from sprite sources to a saved atlas, using small sources written to a temporary
 * folder. LoadAtlasDirectory turns a folder's atlas.json and sprite files into named frames,
 * PackAtlas lays those out in one picture, and WriteAtlas saves the picture as a PNG next to a
 * JSON frame table. The passing cases read frames or saved files back and compare pixels, names
 * and positions. The failing ones hand broken sources to ExpectSourceError, which looks for the
 * telling parts of the message.
 */
#include "ErrorMatchers.h"
#include "atlas/AtlasPacker.h"
#include "atlas/AtlasSource.h"
#include "atlas/AtlasWriter.h"
#include "atlas/Png.h"
#include "common/TextFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tools {
namespace {

// Defines r and g, the only colours that the sprites written next to these settings paint with.
constexpr const char* kAtlasSettings =
    R"({"pixelsPerUnit": 16, "palette": {"r": "#ff0000", "g": "#00ff00"}})";

TEST(AtlasBuild, WritesAPngAndAFrameTableThatMatch) {
    testing_support::TempDir temp;
    temp.Write("art/ui/atlas.json", kAtlasSettings);
    temp.Write("art/ui/icons.json", R"({"sprites": [
        {"name": "Heart", "pivot": [0.5, 0.0], "rows": ["r.r", "rrr", ".r."]},
        {"name": "Spin", "frames": [{"rows": ["g."]}, {"rows": [".g"]}]}]})");
    AtlasSource atlas = LoadAtlasDirectory(temp.Path() / "art/ui");
    EXPECT_EQ(atlas.name, "ui");
    PackedAtlas packed = PackAtlas(atlas.frames);
    WriteAtlas(atlas.name, atlas.pixelsPerUnit, packed, temp.Path() / "out");

    auto table = nlohmann::json::parse(ReadTextFile(temp.Path() / "out/ui.json"));
    EXPECT_EQ(table["image"], "ui.png");
    EXPECT_EQ(table["pixelsPerUnit"], 16);
    // One frame from Heart plus two from Spin. A sprite with a "frames" list gets a number added
    // to its name for each frame, starting at 0.
    ASSERT_EQ(table["frames"].size(), 3U);
    const auto& heart = table["frames"]["Heart"];
    EXPECT_EQ(heart["w"], 3);
    EXPECT_EQ(heart["h"], 3);
    EXPECT_EQ(heart["pivot"], nlohmann::json::parse("[0.5, 0.0]"));
    EXPECT_TRUE(table["frames"].contains("Spin_0"));
    EXPECT_TRUE(table["frames"].contains("Spin_1"));

    Image png = LoadPng(temp.Path() / "out/ui.png");
    EXPECT_EQ(png.Pixels(), packed.image.Pixels()) << "the PNG holds exactly the packed pixels";
    int x = heart["x"];
    int y = heart["y"];
    // Heart's top row is "r.r" and its bottom row is ".r.", so these look-ups catch an upside-down
    // copy as well as a wrong position.
    EXPECT_EQ(png.Pixel(x, y), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(png.Pixel(x + 1, y).a, 0);
    EXPECT_EQ(png.Pixel(x + 1, y + 2), (Rgba{255, 0, 0, 255}));
    const auto& spin = table["frames"]["Spin_1"];
    EXPECT_EQ(png.Pixel(spin["x"].get<int>() + 1, spin["y"]), (Rgba{0, 255, 0, 255}));
}

TEST(AtlasBuild, SameSourcesGiveByteIdenticalFiles) {
    testing_support::TempDir temp;
    temp.Write("art/game/atlas.json", kAtlasSettings);
    // Noise takes its pixels from a seed. The folder is loaded afresh for each run, so both loads
    // have to arrive at the same speckles for the files to match.
    temp.Write("art/game/things.json", R"({"sprites": [
        {"name": "Speckle", "size": [12, 12], "draw": [{"shape": "noise", "colors": ["r", "g"], "density": 0.4}]},
        {"name": "Dot", "size": [5, 5], "draw": [{"shape": "circle", "center": [2.5, 2.5], "radius": 2, "color": "r"}]}]})");
    for (const char* run : {"first", "second"}) {
        AtlasSource atlas = LoadAtlasDirectory(temp.Path() / "art/game");
        WriteAtlas(atlas.name, atlas.pixelsPerUnit, PackAtlas(atlas.frames), temp.Path() / run);
    }
    EXPECT_EQ(ReadTextFile(temp.Path() / "first/game.png"), ReadTextFile(temp.Path() / "second/game.png"));
    EXPECT_EQ(ReadTextFile(temp.Path() / "first/game.json"), ReadTextFile(temp.Path() / "second/game.json"));
}

TEST(AtlasBuild, SpriteNamesMustBeUniqueAcrossAtlases) {
    testing_support::TempDir temp;
    temp.Write("art/ui/atlas.json", kAtlasSettings);
    temp.Write("art/ui/icons.json", R"({"sprites": [{"name": "Star", "rows": ["r"]}]})");
    temp.Write("art/game/atlas.json", kAtlasSettings);
    // With Rock first, the clash lies at index 1 here and at index 0 in icons.json, so the message
    // has to work out each place separately.
    temp.Write("art/game/things.json",
               R"({"sprites": [{"name": "Rock", "rows": ["g"]}, {"name": "Star", "rows": ["g"]}]})");
    std::vector<AtlasSource> atlases{LoadAtlasDirectory(temp.Path() / "art/ui"),
                                     LoadAtlasDirectory(temp.Path() / "art/game")};
    ExpectSourceError([&] { RequireUniqueNames(atlases); },
                      {"things.json at /sprites/1", "\"Star\"", "icons.json at /sprites/0"});
}

TEST(AtlasBuild, ImportsAPictureAndSlicesItIntoFrames) {
    testing_support::TempDir temp;
    Image strip(4, 2);
    strip.SetPixel(0, 0, Rgba{255, 0, 0, 255});
    // After the cut into 2 by 2 frames, column 3 of the strip is column 1 of the second frame (3 -
    // 2 = 1). The alpha of 200 shows that partial transparency survives saving and loading.
    strip.SetPixel(3, 1, Rgba{0, 0, 255, 200});
    temp.Write("art/game/atlas.json", kAtlasSettings);
    SavePng(strip, temp.Path() / "art/game/strip.png");
    temp.Write("art/game/imported.json",
               R"({"sprites": [{"name": "Strip", "image": "strip.png", "frameSize": [2, 2]}]})");
    AtlasSource atlas = LoadAtlasDirectory(temp.Path() / "art/game");
    ASSERT_EQ(atlas.frames.size(), 2U);
    EXPECT_EQ(atlas.frames[0].name, "Strip_0");
    EXPECT_EQ(atlas.frames[0].image.Pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atlas.frames[1].image.Pixel(1, 1), (Rgba{0, 0, 255, 200}));

    // Three doesn't divide the strip's width of 4, so the load must fail instead of dropping the
    // last column.
    temp.Write("art/game/imported.json",
               R"({"sprites": [{"name": "Strip", "image": "strip.png", "frameSize": [3, 2]}]})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path() / "art/game"); },
                      {"imported.json at /sprites/0/frameSize", "3x2", "4x2"});
    temp.Write("art/game/imported.json", R"({"sprites": [{"name": "Strip", "image": "missing.png"}]})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path() / "art/game"); }, {"missing.png"});
}

TEST(AtlasBuild, AtlasesCanShareAPaletteFile) {
    testing_support::TempDir temp;
    temp.Write("art/palette.json", R"({"r": "#ff0000"})");
    // The palette path starts from the atlas's own folder: "../palette.json" seen from art/ui is
    // art/palette.json.
    temp.Write("art/ui/atlas.json", R"({"pixelsPerUnit": 8, "palette": "../palette.json"})");
    temp.Write("art/ui/icons.json", R"({"sprites": [{"name": "Dot", "rows": ["r"]}]})");
    AtlasSource atlas = LoadAtlasDirectory(temp.Path() / "art/ui");
    EXPECT_EQ(atlas.pixelsPerUnit, 8);
    EXPECT_EQ(atlas.frames.at(0).image.Pixel(0, 0), (Rgba{255, 0, 0, 255}));

    temp.Write("art/palette.json", R"({"r": "red"})");
    // The error must name the shared palette file, which holds the bad colour, and not the
    // atlas.json that refers to it.
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path() / "art/ui"); }, {"palette.json at /r", "\"red\""});
}

// Each write replaces atlas.json in a folder that holds no sprite file. Only the last settings are
// valid, so only they get as far as "no sprites"; the earlier cases show that settings are checked
// first.
TEST(AtlasBuild, AtlasSettingsAreValidated) {
    testing_support::TempDir temp;
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path()); }, {"atlas.json"});
    temp.Write("atlas.json", R"({"pixelsPerUnit": 0})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path()); },
                      {"atlas.json: \"pixelsPerUnit\" should be", "from 1 to 1024, found 0"});
    temp.Write("atlas.json", R"({"pixelsPerUnit": 16, "palette": 5})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path()); },
                      {"atlas.json at /palette", "expected an object of keys, found an integer"});
    temp.Write("atlas.json", R"({"pixelPerUnit": 16})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path()); },
                      {"atlas.json at /pixelPerUnit", "unknown field \"pixelPerUnit\""});
    temp.Write("atlas.json", R"({"pixelsPerUnit": 16})");
    ExpectSourceError([&] { LoadAtlasDirectory(temp.Path()); }, {"no sprites"});
}

} // namespace
} // namespace tools
