/*
 * Draws shapes described in small JSON snippets onto tiny canvases and compares the result with
 * pictures written out as rows of letters. Most tests follow one path: draw() parses the snippet
 * and paints the canvas, picture() turns the pixels back into palette letters, and the expected
 * rows show the exact coverage. Glow and gradient produce in-between values that have no letter,
 * so those tests read pixels directly. Canvas state carries over between draw() calls, which the
 * mirror and outline tests rely on. The last test checks the text of errors for bad parameters.
 */
#include "atlas/Shapes.h"

#include "ErrorMatchers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dreamarena::tools {
namespace {

// The letters match those picture() writes, so a shape's colour key and its expected picture read
// the same. A colour added here also needs a branch there, or it shows as '?'.
Palette testPalette() {
    JsonDocument entries(R"({"r": "#ff0000", "b": "#0000ff", "w": "#ffffff", "k": "#000000"})", "atlas.json");
    Palette palette;
    palette.add(entries.root());
    return palette;
}

// Paints over what the canvas already holds, so calls can be stacked. The seed matters to the
// noise test, which passes its own; the other tests keep the default.
void draw(Image& canvas, const std::string& shape, std::uint64_t seed = 1) {
    JsonDocument document(shape, "shapes.json");
    drawShape(document.root(), testPalette(), seed, canvas);
}

// The picture as rows of characters: the palette letter of each opaque pixel, '.' when clear.
std::vector<std::string> picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            Rgba p = image.pixel(x, y);
            // Stays '?' for a blended or partly transparent colour, so unexpected antialiasing
            // makes a comparison fail instead of passing as a nearby letter.
            char c = '?';
            // Alpha is tested before colour, so a fully transparent pixel counts as clear whatever
            // its red, green and blue hold.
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

// The four numbers are x, y, width and height: [1, 1, 3, 2] fills columns 1 to 3 and rows 1 to 2,
// leaving a clear margin that would reveal an off-by-one on any side.
TEST(Shapes, RectCoversExactlyItsPixels) {
    Image canvas(5, 4);
    draw(canvas, R"({"shape": "rect", "rect": [1, 1, 3, 2], "color": "r"})");
    EXPECT_EQ(picture(canvas), (Rows{".....", ".rrr.", ".rrr.", "....."}));
}

// The centre [4, 4] is a corner between pixels, which makes the circle an even 4 pixels wide.
// Pixel (2, 3) has its centre 1.5 and 0.5 away, and 2.25 + 0.25 = 2.5 is within 2 squared, so it
// is painted. Pixel (2, 2) gives 4.5 and stays clear.
TEST(Shapes, CircleCoversPixelsWhoseCentresAreInside) {
    Image canvas(8, 8);
    draw(canvas, R"({"shape": "circle", "center": [4, 4], "radius": 2, "color": "r"})");
    EXPECT_EQ(picture(canvas), (Rows{"........", "........", "...rr...", "..rrrr..", "..rrrr..", "...rr...",
                                     "........", "........"}));
}

// The radii are horizontal, then vertical. Pixel (0, 1) is 3.5 and 0.5 from the centre: (3.5/4)² +
// (0.5/1)² is about 1.02, just outside, so the end columns stay clear.
TEST(Shapes, EllipseTakesTwoRadii) {
    Image canvas(8, 4);
    draw(canvas, R"({"shape": "circle", "center": [4, 2], "radius": [4, 1], "color": "b"})");
    EXPECT_EQ(picture(canvas), (Rows{"........", ".bbbbbb.", ".bbbbbb.", "........"}));
}

TEST(Shapes, RingArcCoversOnlyItsAngles) {
    Image full(8, 8);
    draw(full, R"({"shape": "ring", "center": [4, 4], "radius": 4, "width": 1, "color": "r"})");
    EXPECT_EQ(picture(full), (Rows{"..rrrr..", ".r....r.", "r......r", "r......r", "r......r", "r......r",
                                   ".r....r.", "..rrrr.."}));

    // 0 degrees points right and angles grow counter-clockwise, so 0..90 is the top-right quarter.
    Image quarter(8, 8);
    draw(
        quarter,
        R"({"shape": "ring", "center": [4, 4], "radius": 4, "width": 1, "from": 0, "to": 90, "color": "r"})");
    EXPECT_EQ(picture(quarter), (Rows{"....rr..", "......r.", ".......r", ".......r", "........", "........",
                                      "........", "........"}));
}

// From the outside in: a one-pixel border, a highlight along the top inner row, a shadow along the
// bottom inner row, and the fill between them. Radius 2 removes just the corner pixel at this
// size.
TEST(Shapes, PanelHasBorderBevelAndRoundedCorners) {
    Image canvas(6, 5);
    draw(canvas, R"({"shape": "panel", "rect": [0, 0, 6, 5], "radius": 2, "fill": "b", "border": "k",
                     "highlight": "w", "shadow": "r"})");
    EXPECT_EQ(picture(canvas), (Rows{".kkkk.", "kwwwwk", "kbbbbk", "krrrrk", ".kkkk."}));
}

// Here the end points name pixels, and both are painted. The line drops half a row per column, and
// halves go to the lower row: column 1 at 0.5 lands in row 1 and column 3 at 1.5 in row 2.
TEST(Shapes, LineOfWidthOneHasNoDoubledPixels) {
    Image canvas(5, 3);
    draw(canvas, R"({"shape": "line", "from": [0, 0], "to": [4, 2], "color": "w"})");
    EXPECT_EQ(picture(canvas), (Rows{"w....", ".ww..", "...ww"}))
        << "one pixel per column, symmetric about the middle";
}

// Polygon points are pixel corners, not pixel centres. The slanted edge is x + y = 4; the centre
// of pixel (3, 0) lies exactly on it and is left out, while pixel (2, 0) sums to 3 and is filled.
TEST(Shapes, PolygonFillsItsInside) {
    Image canvas(4, 4);
    draw(canvas, R"({"shape": "polygon", "points": [[0, 0], [4, 0], [0, 4]], "color": "r"})");
    EXPECT_EQ(picture(canvas), (Rows{"rrr.", "rr..", "r...", "...."}));
}

// Height 2.5 is the centre line of row 2, so a shaft of width 1 fills just that row. The head
// covers the last 3 pixels, from x = 5, and narrows from 5 wide to a point at x = 8.
TEST(Shapes, ArrowPointsAtItsTip) {
    Image canvas(8, 5);
    draw(canvas,
         R"({"shape": "arrow", "from": [0, 2.5], "to": [8, 2.5], "width": 1, "head": 3, "headWidth": 5,
                     "color": "w"})");
    EXPECT_EQ(picture(canvas), (Rows{".....w..", ".....ww.", "wwwwwwww", ".....ww.", ".....w.."}));
}

// The flip reverses each row in place before the offset shows: "bw" becomes "wb", scale 2 makes it
// "wwbb" over two rows, and x = 1 leaves the first column clear.
TEST(Shapes, PixelsStampScaledAndFlipped) {
    Image canvas(5, 4);
    draw(canvas, R"({"shape": "pixels", "at": [1, 0], "scale": 2, "flip": true, "rows": ["r.", "bw"]})");
    EXPECT_EQ(picture(canvas), (Rows{"...rr", "...rr", ".wwbb", ".wwbb"}));
}

// With an odd width the middle column is its own mirror image and stays as it was. Columns 3 and 4
// are overwritten from columns 1 and 0, so the "kw" drawn there is lost.
TEST(Shapes, MirrorCopiesTheLeftHalfOntoTheRight) {
    Image canvas(5, 2);
    draw(canvas, R"({"shape": "pixels", "rows": ["rb.kw", "w...."]})");
    draw(canvas, R"({"shape": "mirror"})");
    EXPECT_EQ(picture(canvas), (Rows{"rb.br", "w...w"}));
}

TEST(Shapes, OutlineSurroundsSolidPixels) {
    Image plain(5, 5);
    draw(plain, R"({"shape": "rect", "rect": [2, 2, 1, 1], "color": "r"})");
    // Copied before the first outline is drawn; otherwise that outline would count as solid and
    // get an outline of its own.
    Image withCorners = plain;
    draw(plain, R"({"shape": "outline", "color": "k"})");
    EXPECT_EQ(picture(plain), (Rows{".....", "..k..", ".krk.", "..k..", "....."}));
    draw(withCorners, R"({"shape": "outline", "color": "k", "corners": true})");
    EXPECT_EQ(picture(withCorners), (Rows{".....", ".kkk.", ".krk.", ".kkk.", "....."}));
}

TEST(Shapes, GlowFadesOutFromItsCentre) {
    Image canvas(9, 1);
    // The centre [4.5, 0.5] is the middle of pixel 4, so the brightest pixel is fully opaque and
    // columns x and 8 - x are equally far from it.
    draw(canvas, R"({"shape": "glow", "center": [4.5, 0.5], "radius": 4.5, "color": "w", "steps": 0})");
    EXPECT_EQ(canvas.pixel(4, 0).a, 255);
    for (int x = 0; x < 4; ++x) {
        EXPECT_LT(canvas.pixel(x, 0).a, canvas.pixel(x + 1, 0).a) << "at " << x;
        EXPECT_EQ(canvas.pixel(x, 0), canvas.pixel(8 - x, 0)) << "symmetric at " << x;
    }
}

TEST(Shapes, GradientRunsFromOneColourToTheOther) {
    Image canvas(1, 3);
    draw(canvas, R"({"shape": "gradient", "from": "k", "to": "w"})");
    EXPECT_EQ(canvas.pixel(0, 0), (Rgba{0, 0, 0, 255}));
    // Halfway between 0 and 255 is 127.5, which rounds up to 128. The first and last rows take the
    // end colours exactly.
    EXPECT_EQ(canvas.pixel(0, 1), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(canvas.pixel(0, 2), (Rgba{255, 255, 255, 255}));
}

// Cells are counted from the rect's corner, not the canvas's, so the first cell starts at column
// 1. A width of 5 holds two whole cells and a last one cut to a single column.
TEST(Shapes, CheckerAlternatesCellsFromTheRectCorner) {
    Image canvas(6, 4);
    draw(canvas, R"({"shape": "checker", "rect": [1, 0, 5, 4], "cell": [2, 2], "colors": ["r", "b"]})");
    EXPECT_EQ(picture(canvas), (Rows{".rrbbr", ".rrbbr", ".bbrrb", ".bbrrb"}));
}

TEST(Shapes, NoiseIsFixedBySeed) {
    const std::string noise = R"({"shape": "noise", "colors": ["r", "b"], "density": 0.5})";
    Image first(16, 16);
    Image again(16, 16);
    Image other(16, 16);
    draw(first, noise, 7);
    draw(again, noise, 7);
    draw(other, noise, 8);
    EXPECT_EQ(picture(first), picture(again));
    EXPECT_NE(picture(first), picture(other));
    int painted = 0;
    for (const Rgba& p : first.pixels()) {
        painted += p.a != 0 ? 1 : 0;
    }
    // Density 0.5 on 256 pixels should paint about 128. The bounds allow 37 either way, and as the
    // seed is fixed the count does not vary between runs.
    EXPECT_GT(painted, 90);
    EXPECT_LT(painted, 166);
}

// Errors should name the file, the parameter where one is to blame, and the problem. The arc error
// concerns two keys together, so it quotes both angles instead of one key's path.
TEST(Shapes, BadParametersAreReportedWhereTheyAre) {
    Image canvas(4, 4);
    expectSourceError(
        [&] {
            draw(
                canvas,
                R"({"shape": "ring", "center": [2, 2], "radius": 2, "width": 1, "from": 0, "to": 400, "color": "r"})");
        },
        {"shapes.json", "from 0 to 400"});
    expectSourceError(
        [&] { draw(canvas, R"({"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "r"})"); },
        {"shapes.json: points", "at least 3 points"});
    expectSourceError([&] { draw(canvas, R"({"shape": "rect", "rect": [0, 0, 0, 2], "color": "r"})"); },
                      {"shapes.json: rect", "positive"});
    expectSourceError(
        [&] { draw(canvas, R"({"shape": "circle", "center": [2, 2], "radius": 1, "colour": "r"})"); },
        {"unknown key \"colour\""});
    expectSourceError([&] { draw(canvas, R"({"shape": "mirror", "copy": "right"})"); },
                      {"shapes.json: copy", "\"right\""});
}

} // namespace
} // namespace dreamarena::tools
