/*
 * Checks the shapes that sprite sources can draw, each on a small canvas. Draw reads one shape
 * from JSON and paints it at once, on top of what the canvas already holds, so shapes that work on
 * existing pixels, such as mirror and outline, need an earlier Draw call. Picture then turns the
 * canvas into rows of letters to compare with a picture typed into the test. Glow and gradient are
 * checked by pixel values instead, because in-between colours have no letter.
 */
#include "atlas/Shapes.h"

#include "ErrorMatchers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tools {
namespace {

Palette TestPalette() {
    // Picture knows these four colours by the same letters, so a colour added here needs a branch
    // there too.
    return ReadSource<PaletteCodec>(R"({"r": "#ff0000", "b": "#0000ff", "w": "#ffffff", "k": "#000000"})",
                                    "atlas.json");
}

void Draw(Image& canvas, const std::string& shape, std::uint64_t seed = 1) {
    // Reading and drawing happen in one call, so an error from either step reaches the caller.
    ReadSource<engine::FieldCodec<Shape>>(shape, "shapes.json").Draw(TestPalette(), seed, canvas);
}

// The picture as rows of characters: the palette letter of each opaque pixel, '.' when clear.
std::vector<std::string> Picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.Height(); ++y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) {
            Rgba p = image.Pixel(x, y);
            // Stays for a colour outside the palette or a partly transparent pixel, so a wrong
            // shade shows up as a mismatch.
            char c = '?';
            if (p.a == 0) {
                c = '.';
            } else if (p == Rgba{255, 0, 0, 255}) {
                c = 'r';
            } else if (p == Rgba{0, 0, 255, 255}) {
                c = 'b';
            } else if (p == Rgba{255, 255, 255, 255}) {
                c = 'w';
            } else if (p == Rgba{0, 0, 0, 255}) {
                c = 'k';
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(Shapes, RectCoversExactlyItsPixels) {
    Image canvas(5, 4);
    Draw(canvas, R"({"shape": "rect", "rect": [1, 1, 3, 2], "color": "r"})");
    EXPECT_EQ(Picture(canvas), (Rows{".....", ".rrr.", ".rrr.", "....."}));
}

TEST(Shapes, CircleCoversPixelsWhoseCentresAreInside) {
    Image canvas(8, 8);
    // Pixel (2, 3) has its centre at (2.5, 3.5): 1.5 * 1.5 + 0.5 * 0.5 = 2.5, within 2 * 2 = 4, so
    // it is painted. For (2, 2) the sum is 4.5, so it stays clear.
    Draw(canvas, R"({"shape": "circle", "center": [4, 4], "radius": 2, "color": "r"})");
    EXPECT_EQ(Picture(canvas), (Rows{"........", "........", "...rr...", "..rrrr..", "..rrrr..", "...rr...",
                                     "........", "........"}));
}

TEST(Shapes, EllipseTakesTwoRadii) {
    Image canvas(8, 4);
    // Each offset is divided by its own radius. Pixel (0, 1) gives 0.875 and 0.5, whose squares
    // add up to 1.02, just outside, so the first column stays clear.
    Draw(canvas, R"({"shape": "circle", "center": [4, 2], "radius": [4, 1], "color": "b"})");
    EXPECT_EQ(Picture(canvas), (Rows{"........", ".bbbbbb.", ".bbbbbb.", "........"}));
}

TEST(Shapes, RingArcCoversOnlyItsAngles) {
    Image full(8, 8);
    // The width runs inwards from the radius, so centres 3 to 4 away are painted: (1, 1) at 3.54
    // is, (1, 2) at 2.92 isn't.
    Draw(full, R"({"shape": "ring", "center": [4, 4], "radius": 4, "width": 1, "color": "r"})");
    EXPECT_EQ(Picture(full), (Rows{"..rrrr..", ".r....r.", "r......r", "r......r", "r......r", "r......r",
                                   ".r....r.", "..rrrr.."}));

    // 0 degrees points right and angles grow counter-clockwise, so 0..90 is the top-right quarter.
    Image quarter(8, 8);
    Draw(
        quarter,
        R"({"shape": "ring", "center": [4, 4], "radius": 4, "width": 1, "from": 0, "to": 90, "color": "r"})");
    EXPECT_EQ(Picture(quarter), (Rows{"....rr..", "......r.", ".......r", ".......r", "........", "........",
                                      "........", "........"}));
}

TEST(Shapes, PanelHasBorderBevelAndRoundedCorners) {
    Image canvas(6, 5);
    // The corner pixel's centre is 2.12 from (2, 2), the centre of its rounding, so radius 2
    // leaves it clear. Highlight and shadow take the rows just inside the top and bottom border.
    Draw(canvas, R"({"shape": "panel", "rect": [0, 0, 6, 5], "radius": 2, "fill": "b", "border": "k",
                     "highlight": "w", "shadow": "r"})");
    EXPECT_EQ(Picture(canvas), (Rows{".kkkk.", "kwwwwk", "kbbbbk", "krrrrk", ".kkkk."}));
}

TEST(Shapes, LineOfWidthOneHasNoDoubledPixels) {
    Image canvas(5, 3);
    // The ends name pixels here, and both are painted. The exact height is 0.5 in column 1 and 1.5
    // in column 3; both go to the lower row, 1 and 2.
    Draw(canvas, R"({"shape": "line", "from": [0, 0], "to": [4, 2], "color": "w"})");
    EXPECT_EQ(Picture(canvas), (Rows{"w....", ".ww..", "...ww"}))
        << "one pixel per column, symmetric about the middle";
}

TEST(Shapes, PolygonFillsItsInside) {
    Image canvas(4, 4);
    // The slanted edge is x + y = 4. The centre of (3, 0) adds up to exactly 4 and isn't painted;
    // that of (2, 0) adds up to 3 and is.
    Draw(canvas, R"({"shape": "polygon", "points": [[0, 0], [4, 0], [0, 4]], "color": "r"})");
    EXPECT_EQ(Picture(canvas), (Rows{"rrr.", "rr..", "r...", "...."}));
}

TEST(Shapes, ArrowPointsAtItsTip) {
    Image canvas(8, 5);
    // The head starts at x = 5 and narrows to the tip at 8. At 5.5 its half width is 2.5 * 2.5 / 3
    // = 2.08, which reaches rows 2 away; at 6.5 it is 1.25, which reaches 1.
    Draw(canvas,
         R"({"shape": "arrow", "from": [0, 2.5], "to": [8, 2.5], "width": 1, "head": 3, "headWidth": 5,
                     "color": "w"})");
    EXPECT_EQ(Picture(canvas), (Rows{".....w..", ".....ww.", "wwwwwwww", ".....ww.", ".....w.."}));
}

TEST(Shapes, PixelsStampScaledAndFlipped) {
    Image canvas(5, 4);
    // Flipping turns the rows into ".r" and "wb"; doubling makes them four pixels wide, starting
    // at column 1.
    Draw(canvas, R"({"shape": "pixels", "at": [1, 0], "scale": 2, "flip": true, "rows": ["r.", "bw"]})");
    EXPECT_EQ(Picture(canvas), (Rows{"...rr", "...rr", ".wwbb", ".wwbb"}));
}

TEST(Shapes, MirrorCopiesTheLeftHalfOntoTheRight) {
    Image canvas(5, 2);
    Draw(canvas, R"({"shape": "pixels", "rows": ["rb.kw", "w...."]})");
    // Columns 0 and 1 overwrite 4 and 3, and the middle column of an odd width stays as it is.
    Draw(canvas, R"({"shape": "mirror"})");
    EXPECT_EQ(Picture(canvas), (Rows{"rb.br", "w...w"}));
}

TEST(Shapes, OutlineSurroundsSolidPixels) {
    Image plain(5, 5);
    Draw(plain, R"({"shape": "rect", "rect": [2, 2, 1, 1], "color": "r"})");
    // The copy has to be taken before the outline is drawn, so that both variants start from the
    // same single pixel.
    Image withCorners = plain;
    Draw(plain, R"({"shape": "outline", "color": "k"})");
    EXPECT_EQ(Picture(plain), (Rows{".....", "..k..", ".krk.", "..k..", "....."}));
    Draw(withCorners, R"({"shape": "outline", "color": "k", "corners": true})");
    EXPECT_EQ(Picture(withCorners), (Rows{".....", ".kkk.", ".krk.", ".kkk.", "....."}));
}

TEST(Shapes, GlowFadesOutFromItsCentre) {
    Image canvas(9, 1);
    // x = 4.5 is the centre of pixel 4, so that pixel is fully opaque and x pairs with 8 - x.
    // Bands of equal alpha would fail the strict comparison below.
    Draw(canvas, R"({"shape": "glow", "center": [4.5, 0.5], "radius": 4.5, "color": "w", "steps": 0})");
    EXPECT_EQ(canvas.Pixel(4, 0).a, 255);
    for (int x = 0; x < 4; ++x) {
        EXPECT_LT(canvas.Pixel(x, 0).a, canvas.Pixel(x + 1, 0).a) << "at " << x;
        EXPECT_EQ(canvas.Pixel(x, 0), canvas.Pixel(8 - x, 0)) << "symmetric at " << x;
    }
}

TEST(Shapes, GradientRunsFromOneColourToTheOther) {
    Image canvas(1, 3);
    Draw(canvas, R"({"shape": "gradient", "from": "k", "to": "w"})");
    EXPECT_EQ(canvas.Pixel(0, 0), (Rgba{0, 0, 0, 255}));
    // Halfway between 0 and 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(canvas.Pixel(0, 1), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(canvas.Pixel(0, 2), (Rgba{255, 255, 255, 255}));
}

TEST(Shapes, CheckerAlternatesCellsFromTheRectCorner) {
    Image canvas(6, 4);
    // Cells are counted from the rect's corner at x = 1, so the third cell in a row has only
    // column 5 left.
    Draw(canvas, R"({"shape": "checker", "rect": [1, 0, 5, 4], "cell": [2, 2], "colors": ["r", "b"]})");
    EXPECT_EQ(Picture(canvas), (Rows{".rrbbr", ".rrbbr", ".bbrrb", ".bbrrb"}));
}

TEST(Shapes, NoiseIsFixedBySeed) {
    const std::string noise = R"({"shape": "noise", "colors": ["r", "b"], "density": 0.5})";
    Image first(16, 16);
    Image again(16, 16);
    Image other(16, 16);
    Draw(first, noise, 7);
    Draw(again, noise, 7);
    Draw(other, noise, 8);
    EXPECT_EQ(Picture(first), Picture(again));
    EXPECT_NE(Picture(first), Picture(other));
    int painted = 0;
    for (const Rgba& p : first.Pixels()) {
        painted += p.a != 0 ? 1 : 0;
    }
    // Density 0.5 of 256 pixels is about 128, so 91 to 165 leaves room for chance, while the fixed
    // seed gives the same count on each run.
    EXPECT_GT(painted, 90);
    EXPECT_LT(painted, 166);
}

struct BadShape {
    const char* label;
    const char* source;
    std::vector<std::string> fragments;
};

class BadShapeSource : public testing::TestWithParam<BadShape> {};

TEST_P(BadShapeSource, NamesTheFileThePlaceAndTheProblem) {
    std::vector<std::string> fragments = GetParam().fragments;
    fragments.emplace_back("shapes.json");
    Image canvas(4, 4);
    ExpectSourceError([&] { Draw(canvas, GetParam().source); }, fragments);
}

// Some limits depend on other fields: a ring's width can't exceed its radius, here 2, and a
// panel's radius can't exceed half the shorter side, so a 4 by 2 rect allows 1. An arc from 0 to
// 400 is more than a full turn, and "#12345" is one digit short. Labels become test names, so they
// must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapeSource,
    testing::Values(
        BadShape{
            "ArcSweepsTooFar",
            R"({"shape": "ring", "center": [2, 2], "radius": 2, "width": 1, "from": 0, "to": 400, "color": "r"})",
            {"from 0 to 400"}},
        BadShape{"RingWiderThanItsRadius",
                 R"({"shape": "ring", "center": [2, 2], "radius": 2, "width": 3, "color": "r"})",
                 {"shapes.json at /width", "must be between 0.5 and 2, found 3"}},
        BadShape{"PolygonOfTwoPoints",
                 R"({"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "r"})",
                 {"shapes.json at /points", "at least 3 points"}},
        BadShape{"RectWithoutArea",
                 R"({"shape": "rect", "rect": [0, 0, 0, 2], "color": "r"})",
                 {"shapes.json at /rect", "positive"}},
        BadShape{"MisspeltKey",
                 R"({"shape": "circle", "center": [2, 2], "radius": 1, "colour": "r"})",
                 {"shapes.json at /colour", "unknown field \"colour\""}},
        BadShape{"MissingColour",
                 R"({"shape": "rect", "rect": [0, 0, 1, 1]})",
                 {"\"color\" is missing", "palette character"}},
        BadShape{"RadiusOfWrongType",
                 R"({"shape": "circle", "center": [2, 2], "radius": "big", "color": "r"})",
                 {"shapes.json at /radius", "expected a number, found a string"}},
        BadShape{"PanelRadiusBeyondHalfItsSize",
                 R"({"shape": "panel", "rect": [0, 0, 4, 2], "radius": 2, "fill": "r"})",
                 {"shapes.json at /radius", "must be between 0 and 1, found 2"}},
        BadShape{"CheckerOfThreeColours",
                 R"({"shape": "checker", "cell": [1, 1], "colors": ["r", "b", "w"]})",
                 {"shapes.json at /colors", "two colours, found 3"}},
        BadShape{"UnknownDirection",
                 R"({"shape": "gradient", "from": "r", "to": "b", "direction": "diagonal"})",
                 {"shapes.json at /direction", "\"diagonal\" is not a direction"}},
        BadShape{"ArrowWithoutLength",
                 R"({"shape": "arrow", "from": [1, 1], "to": [1, 1], "color": "r"})",
                 {"\"from\" and \"to\" must differ"}},
        BadShape{"HexColourMisspelt",
                 R"({"shape": "outline", "color": "#12345"})",
                 {"shapes.json at /color", "\"#12345\" is not a colour"}},
        BadShape{"MirrorOfAnUnknownHalf",
                 R"({"shape": "mirror", "copy": "right"})",
                 {"shapes.json at /copy", "\"right\""}}),
    [](const testing::TestParamInfo<BadShape>& testCase) { return std::string(testCase.param.label); });

} // namespace
} // namespace tools
