/*
 * Runs the atlas tools from end to end on small sources in a temporary folder: a folder is loaded,
 * its frames are packed, and the picture and frame table are written and read back. Broken sources
 * must raise a SourceError that names the place and the problem. Several tests rewrite a file and
 * load the same folder again, so the order of their steps matters.
 */
#include "ErrorMatchers.h"
#include "TempDirectory.h"
#include "atlas/AtlasPacker.h"
#include "atlas/AtlasSource.h"
#include "atlas/AtlasWriter.h"
#include "atlas/Png.h"
#include "common/TextFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dreamarena::tools {
namespace {

// The palette's one-letter keys are the characters that the sprites' rows and colours use.
constexpr const char* atlasSettings = R"({"pixelsPerUnit": 16, "palette": {"r": "#ff0000", "g": "#00ff00"}})";

TEST(AtlasBuild, WritesAPngAndAFrameTableThatMatch) {
    TempDirectory temp;
    temp.write("art/ui/atlas.json", atlasSettings);
    // Heart is a single picture and keeps its name, while Spin's two frames get the endings _0 and
    // _1, which makes three frames in the table. A dot in a row is a transparent pixel.
    temp.write("art/ui/icons.json", R"({"sprites": [
        {"name": "Heart", "pivot": [0.5, 0.0], "rows": ["r.r", "rrr", ".r."]},
        {"name": "Spin", "frames": [{"rows": ["g."]}, {"rows": [".g"]}]}]})");
    AtlasSource atlas = loadAtlasDirectory(temp.path() / "art/ui");
    // The name comes from the folder, and the output files are in turn named after it.
    EXPECT_EQ(atlas.name, "ui");
    PackedAtlas packed = packAtlas(atlas.frames);
    writeAtlas(atlas.name, atlas.pixelsPerUnit, packed, temp.path() / "out");

    auto table = nlohmann::json::parse(readTextFile(temp.path() / "out/ui.json"));
    EXPECT_EQ(table["image"], "ui.png");
    EXPECT_EQ(table["pixelsPerUnit"], 16);
    ASSERT_EQ(table["frames"].size(), 3U);
    const auto& heart = table["frames"]["Heart"];
    EXPECT_EQ(heart["w"], 3);
    EXPECT_EQ(heart["h"], 3);
    EXPECT_EQ(heart["pivot"], nlohmann::json::parse("[0.5, 0.0]"));
    EXPECT_TRUE(table["frames"].contains("Spin_0"));
    EXPECT_TRUE(table["frames"].contains("Spin_1"));

    Image png = loadPng(temp.path() / "out/ui.png");
    EXPECT_EQ(png.pixels(), packed.image.pixels()) << "the PNG holds exactly the packed pixels";
    // Where a frame lands is up to the packer, so the position is read from the table; this also
    // proves that table and picture agree.
    int x = heart["x"];
    int y = heart["y"];
    EXPECT_EQ(png.pixel(x, y), (Rgba{255, 0, 0, 255}));
    // Rows run from top to bottom. The first, "r.r", is clear in the middle, and the last, ".r.",
    // is red there.
    EXPECT_EQ(png.pixel(x + 1, y).a, 0);
    EXPECT_EQ(png.pixel(x + 1, y + 2), (Rgba{255, 0, 0, 255}));
    const auto& spin = table["frames"]["Spin_1"];
    // Spin_1 is ".g", so its green pixel lies one to the right of the frame's corner.
    EXPECT_EQ(png.pixel(spin["x"].get<int>() + 1, spin["y"]), (Rgba{0, 255, 0, 255}));
}

TEST(AtlasBuild, SameSourcesGiveByteIdenticalFiles) {
    TempDirectory temp;
    temp.write("art/game/atlas.json", atlasSettings);
    // Noise is the shape most likely to differ between runs: it only repeats if its randomness is
    // derived from the source.
    temp.write("art/game/things.json", R"({"sprites": [
        {"name": "Speckle", "size": [12, 12], "draw": [{"shape": "noise", "colors": ["r", "g"], "density": 0.4}]},
        {"name": "Dot", "size": [5, 5], "draw": [{"shape": "circle", "center": [2.5, 2.5], "radius": 2, "color": "r"}]}]})");
    // Loading is repeated as well, so a difference in any stage from source to file would show.
    for (const char* run : {"first", "second"}) {
        AtlasSource atlas = loadAtlasDirectory(temp.path() / "art/game");
        writeAtlas(atlas.name, atlas.pixelsPerUnit, packAtlas(atlas.frames), temp.path() / run);
    }
    // Comparing the raw contents also catches a changed key order or layout, which parsed values
    // would hide.
    EXPECT_EQ(readTextFile(temp.path() / "first/game.png"), readTextFile(temp.path() / "second/game.png"));
    EXPECT_EQ(readTextFile(temp.path() / "first/game.json"), readTextFile(temp.path() / "second/game.json"));
}

TEST(AtlasBuild, SpriteNamesMustBeUniqueAcrossAtlases) {
    TempDirectory temp;
    temp.write("art/ui/atlas.json", atlasSettings);
    temp.write("art/ui/icons.json", R"({"sprites": [{"name": "Star", "rows": ["r"]}]})");
    temp.write("art/game/atlas.json", atlasSettings);
    temp.write("art/game/things.json",
               R"({"sprites": [{"name": "Rock", "rows": ["g"]}, {"name": "Star", "rows": ["g"]}]})");
    std::vector<AtlasSource> atlases{loadAtlasDirectory(temp.path() / "art/ui"),
                                     loadAtlasDirectory(temp.path() / "art/game")};
    // The message has to point at both places: the second "Star", at index 1 of things.json, and
    // the first one in icons.json.
    expectSourceError([&] { requireUniqueNames(atlases); },
                      {"things.json: sprites[1]", "\"Star\"", "icons.json: sprites[0]"});
}

TEST(AtlasBuild, ImportsAPictureAndSlicesItIntoFrames) {
    TempDirectory temp;
    Image strip(4, 2);
    strip.setPixel(0, 0, Rgba{255, 0, 0, 255});
    // Cut into frames of 2 by 2, the picture gives two, and column 3 becomes column 3 - 2 = 1 of
    // the second. The alpha of 200 shows that partial transparency survives the import.
    strip.setPixel(3, 1, Rgba{0, 0, 255, 200});
    temp.write("art/game/atlas.json", atlasSettings);
    savePng(strip, temp.path() / "art/game/strip.png");
    temp.write("art/game/imported.json",
               R"({"sprites": [{"name": "Strip", "image": "strip.png", "frameSize": [2, 2]}]})");
    AtlasSource atlas = loadAtlasDirectory(temp.path() / "art/game");
    ASSERT_EQ(atlas.frames.size(), 2U);
    EXPECT_EQ(atlas.frames[0].name, "Strip_0");
    EXPECT_EQ(atlas.frames[0].image.pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atlas.frames[1].image.pixel(1, 1), (Rgba{0, 0, 255, 200}));

    // A width of 4 can't be divided into frames of 3, so the import must fail instead of dropping
    // the last column.
    temp.write("art/game/imported.json",
               R"({"sprites": [{"name": "Strip", "image": "strip.png", "frameSize": [3, 2]}]})");
    expectSourceError([&] { loadAtlasDirectory(temp.path() / "art/game"); },
                      {"imported.json: sprites[0].frameSize", "3x2", "4x2"});
    temp.write("art/game/imported.json", R"({"sprites": [{"name": "Strip", "image": "missing.png"}]})");
    expectSourceError([&] { loadAtlasDirectory(temp.path() / "art/game"); }, {"missing.png"});
}

TEST(AtlasBuild, AtlasesCanShareAPaletteFile) {
    TempDirectory temp;
    temp.write("art/palette.json", R"({"r": "#ff0000"})");
    // The palette can be a path instead of a table. It is resolved from the atlas folder, so
    // "../palette.json" in art/ui means art/palette.json.
    temp.write("art/ui/atlas.json", R"({"pixelsPerUnit": 8, "palette": "../palette.json"})");
    temp.write("art/ui/icons.json", R"({"sprites": [{"name": "Dot", "rows": ["r"]}]})");
    AtlasSource atlas = loadAtlasDirectory(temp.path() / "art/ui");
    EXPECT_EQ(atlas.pixelsPerUnit, 8);
    EXPECT_EQ(atlas.frames.at(0).image.pixel(0, 0), (Rgba{255, 0, 0, 255}));

    // The error must name the palette file, where the bad colour stands, and not the atlas that
    // refers to it.
    temp.write("art/palette.json", R"({"r": "red"})");
    expectSourceError([&] { loadAtlasDirectory(temp.path() / "art/ui"); }, {"palette.json: r", "\"red\""});
}

TEST(AtlasBuild, AtlasSettingsAreValidated) {
    TempDirectory temp;
    // The folder is still empty, so the missing settings file is what gets reported.
    expectSourceError([&] { loadAtlasDirectory(temp.path()); }, {"atlas.json"});
    // There are no sprites yet either, so this also shows that the settings are checked first.
    temp.write("atlas.json", R"({"pixelsPerUnit": 0})");
    expectSourceError([&] { loadAtlasDirectory(temp.path()); },
                      {"atlas.json: pixelsPerUnit", "out of range"});
    // With valid settings the lack of sprites is an error of its own.
    temp.write("atlas.json", R"({"pixelsPerUnit": 16})");
    expectSourceError([&] { loadAtlasDirectory(temp.path()); }, {"no sprites"});
}

} // namespace
} // namespace dreamarena::tools
