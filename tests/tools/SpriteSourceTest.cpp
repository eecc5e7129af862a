/*
 * Checks how sprite JSON becomes pictures and how those become the named frames of an atlas. Tests
 * on pixels, palettes and layers stop after parsing; those on numbering, mirroring and name
 * clashes pass the parsed sprites on to AssembleAtlas, because these depend on the whole set of
 * sprites. Errors are matched by fragments of their text, which must point to the file and the
 * place inside it.
 */
#include "atlas/SpriteSource.h"

#include "ErrorMatchers.h"
#include "atlas/AtlasSource.h"

#include <gtest/gtest.h>
#include <string>

namespace tools {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Supplies a fixed atlas palette in which only r and b are defined, so any other letter in a test
// must come from the file's own palette or count as an error. The name given here is the one that
// error messages report.
std::vector<Sprite> Parse(const std::string& text) {
    const auto palette = ReadSource<PaletteCodec>(R"({"r": "#ff0000", "b": "#0000ff"})", "atlas.json");
    return ParseSpriteFile(text, "enemies.json", palette, ".");
}

// The second row starts with a space, which must read as transparent just like the dot. Pixel
// takes the column first, so (1, 0) is the dot at the end of the first row.
TEST(SpriteSource, DecodesRowsWithTheAtlasPaletteAndTransparentDots) {
    auto sprites = Parse(R"({"sprites": [{"name": "Dot", "rows": ["r.", " b"]}]})");
    ASSERT_EQ(sprites.size(), 1U);
    const Image& image = sprites[0].frames.at(0);
    ASSERT_EQ(image.Width(), 2);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixel(0, 0), kRed);
    EXPECT_EQ(image.Pixel(1, 0), kClear);
    EXPECT_EQ(image.Pixel(0, 1), kClear);
    EXPECT_EQ(image.Pixel(1, 1), kBlue);
    EXPECT_FALSE(sprites[0].animated);
}

// Here r is defined twice and the file's value wins, with 0x80 as an alpha of 128. The short form
// #0f0 doubles each digit and is opaque, and b still comes from the atlas palette.
TEST(SpriteSource, FilePaletteExtendsAndOverridesTheAtlasPalette) {
    auto sprites = Parse(R"({"palette": {"r": "#00ff0080", "g": "#0f0"},
                             "sprites": [{"name": "Dot", "rows": ["rgb"]}]})");
    const Image& image = sprites[0].frames.at(0);
    EXPECT_EQ(image.Pixel(0, 0), (Rgba{0, 255, 0, 128}));
    EXPECT_EQ(image.Pixel(1, 0), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(image.Pixel(2, 0), kBlue);
}

// The empty first frame shows the base unchanged. In the second, only the b at (1, 1) covers the
// base; its dots let the red underneath show through instead of erasing it.
TEST(SpriteSource, FramesAreTheBaseLayerWithEachFramesOwnPixelsOnTop) {
    auto sprites = Parse(R"({"sprites": [{"name": "Blink", "rows": ["rr", "rr"],
                             "frames": [{}, {"rows": ["..", ".b"]}]}]})");
    ASSERT_TRUE(sprites[0].animated);
    ASSERT_EQ(sprites[0].frames.size(), 2U);
    EXPECT_EQ(sprites[0].frames[0].Pixel(1, 1), kRed);
    EXPECT_EQ(sprites[0].frames[1].Pixel(1, 1), kBlue);
    EXPECT_EQ(sprites[0].frames[1].Pixel(0, 0), kRed);
}

// Frames keep the order of the sprites, so index 2 is the first frame of Walk_Left. Its source row
// "r." flips to ".r", which puts red at column 1, and the pivot moves from 0.25 to 1 - 0.25 =
// 0.75. Still has no frames list, so its name gets no number.
TEST(SpriteSource, AtlasNumbersAnimationFramesAndMirrorsSprites) {
    auto sprites = Parse(R"({"sprites": [
        {"name": "Walk_Right", "pivot": [0.25, 0.0], "frames": [{"rows": ["r."]}, {"rows": [".r"]}]},
        {"name": "Walk_Left", "mirrorOf": "Walk_Right"},
        {"name": "Still", "rows": ["b"]}]})");
    AtlasSource atlas = AssembleAtlas("game", 16, sprites);
    std::vector<std::string> names;
    for (const AtlasFrame& frame : atlas.frames) {
        names.push_back(frame.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Walk_Right_0", "Walk_Right_1", "Walk_Left_0", "Walk_Left_1",
                                               "Still"}));
    EXPECT_EQ(atlas.frames[2].image.Pixel(1, 0), kRed) << "mirrored frame is flipped left to right";
    EXPECT_EQ(atlas.frames[2].image.Pixel(0, 0), kClear);
    EXPECT_DOUBLE_EQ(atlas.frames[2].pivot[0], 0.75) << "the pivot is mirrored too";
    EXPECT_DOUBLE_EQ(atlas.frames[2].pivot[1], 0.0);
}

// The label ends up in the generated test name, so it must be unique and made of letters, digits
// or underscores.
struct BadSprite {
    const char* label;
    const char* source;
    std::vector<std::string> fragments;
};

class BadSpriteSource : public testing::TestWithParam<BadSprite> {};

// Only parsing runs here, so each problem in the table has to be found before an atlas is
// assembled.
TEST_P(BadSpriteSource, NamesTheFileThePlaceAndTheProblem) {
    std::vector<std::string> fragments = GetParam().fragments;
    fragments.emplace_back("enemies.json");
    ExpectSourceError([&] { Parse(GetParam().source); }, fragments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpriteSource,
    testing::Values(
        BadSprite{"UnknownPaletteCharacter",
                  R"({"sprites": [{"name": "A", "rows": ["rr", "rq"]}]})",
                  {"/sprites/0/rows/1", "column 1", "'q' is not in the palette"}},
        BadSprite{"RowLengthMismatch",
                  R"({"sprites": [{"name": "A", "rows": ["rrr", "rr", "rrr"]}]})",
                  {"/sprites/0/rows/1", "2 pixels wide", "first row is 3"}},
        BadSprite{"FrameRowsDoNotMatchSize",
                  R"({"sprites": [{"name": "A", "size": [3, 2], "frames": [{"rows": ["rr", "rr"]}]}]})",
                  {"/sprites/0/frames/0/rows", "2x2", "3x2"}},
        BadSprite{"MisspeltKey",
                  R"({"sprites": [{"name": "A", "rows": ["r"], "pivto": [0, 0]}]})",
                  {"/sprites/0/pivto", "unknown field \"pivto\""}},
        BadSprite{
            "UnknownShape",
            R"({"sprites": [{"name": "A", "size": [4, 4], "draw": [{"shape": "star", "color": "r"}]}]})",
            {"/sprites/0/draw/0/shape", "unknown shape \"star\"", "circle"}},
        BadSprite{
            "ShapeColourNotInPalette",
            R"({"sprites": [{"name": "A", "size": [4, 4], "draw": [{"shape": "rect", "rect": [0, 0, 2, 2], "color": "z"}]}]})",
            {"/sprites/0/draw/0/color", "'z' is not defined"}},
        BadSprite{"BadHexColour", R"({"palette": {"w": "#fffff"}, "sprites": []})", {"/palette/w", "#fffff"}},
        BadSprite{"LongPaletteKey",
                  R"({"palette": {"ww": "#ffffff"}, "sprites": []})",
                  {"/palette/ww", "single character"}},
        BadSprite{"RedefinedTransparent",
                  R"({"palette": {".": "#ffffff"}, "sprites": []})",
                  {"/palette/.", "transparent"}},
        BadSprite{"PivotOutsideFrame",
                  R"({"sprites": [{"name": "A", "rows": ["r"], "pivot": [0.5, 1.5]}]})",
                  {"/sprites/0/pivot", "between 0 and 1"}},
        BadSprite{"BadName",
                  R"({"sprites": [{"name": "Big Boss", "rows": ["r"]}]})",
                  {"/sprites/0/name", "Big Boss"}},
        BadSprite{"NoSize", R"({"sprites": [{"name": "A", "draw": []}]})", {"/sprites/0", "\"size\""}},
        BadSprite{"NoSprites", R"({"palette": {}})", {"\"sprites\" is missing"}},
        BadSprite{"RowsOfWrongType",
                  R"({"sprites": [{"name": "A", "rows": "rr"}]})",
                  {"/sprites/0/rows", "expected an array, found a string"}},
        BadSprite{"RowsAndImage",
                  R"({"sprites": [{"name": "A", "rows": ["r"], "image": "a.png"}]})",
                  {"/sprites/0", "either \"rows\" or \"image\""}},
        BadSprite{"EmptyAnimation",
                  R"({"sprites": [{"name": "A", "size": [1, 1], "frames": []}]})",
                  {"/sprites/0/frames", "at least one frame"}},
        BadSprite{"MirrorWithAPictureOfItsOwn",
                  R"({"sprites": [{"name": "A", "mirrorOf": "B", "rows": ["r"]}]})",
                  {"/sprites/0", "only a \"name\" and \"mirrorOf\""}},
        BadSprite{"InvalidJson", "{\"sprites\": [\n  {\"name\": \"A\",,}\n]}", {"not valid JSON", "line 2"}}),
    [](const testing::TestParamInfo<BadSprite>& testCase) { return std::string(testCase.param.label); });

// Parsing runs outside the lambdas, so it must accept both files and leave the clash to
// AssembleAtlas. In the first file the frames would be "Box" and "Box_0", which do not collide, so
// only a check of the sprite names themselves catches it. In the second the sprite names differ
// and the clash appears once frames are numbered.
TEST(SpriteSource, DuplicateNamesWithinAnAtlasNameBothPlaces) {
    auto twice = Parse(
        R"({"sprites": [{"name": "Box", "rows": ["r"]}, {"name": "Box", "frames": [{"rows": ["b"]}]}]})");
    ExpectSourceError([&] { AssembleAtlas("game", 16, twice); },
                      {"enemies.json at /sprites/1", "\"Box\"", "enemies.json at /sprites/0"});

    // An animation's numbered frames clash with a sprite that happens to carry such a name.
    auto numbered = Parse(
        R"({"sprites": [{"name": "Box", "frames": [{"rows": ["b"]}]}, {"name": "Box_0", "rows": ["b"]}]})");
    ExpectSourceError([&] { AssembleAtlas("game", 16, numbered); },
                      {"enemies.json at /sprites/1", "\"Box_0\"", "enemies.json at /sprites/0"});
}

// A mirror's target is looked up during assembly, so parsing this lone mirror succeeds. The
// message must give the mirror's own place, as the target has none.
TEST(SpriteSource, MirrorOfAnUnknownSpriteIsAnError) {
    auto sprites = Parse(R"({"sprites": [{"name": "Left", "mirrorOf": "Right"}]})");
    ExpectSourceError([&] { AssembleAtlas("game", 16, sprites); },
                      {"enemies.json at /sprites/0", "\"Right\""});
}

} // namespace
} // namespace tools
