/*
 * Tests text from the font file to the pixels. First the UI face is opened directly with SDL_ttf
 * and asked for sample glyphs. The TextLines tests then break strings at widths taken from
 * Measure, so they do not depend on one font's metrics. The last test draws a label in each of
 * three alignments and reads the screen back to see where the ink landed.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/PresentationGame.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(TextFont, UiFaceHasLatinAndChineseCharacters) {
    const auto face = engine::TextRenderer::UiFace(std::nullopt);
    ASSERT_TRUE(face.has_value()) << "install fonts-wqy-microhei";
    ASSERT_EQ(TTF_Init(), 0);
    // The index matters because one font file can hold several faces.
    TTF_Font* font = TTF_OpenFontIndex(face->file.c_str(), 16, face->index);
    ASSERT_NE(font, nullptr);
    for (const char32_t character : {U'A', U'\u4E2D', U'\u672A', U'\u9501'}) {
        // SDL_ttf answers with the glyph's index in the font, and zero means the character is
        // missing.
        EXPECT_NE(TTF_GlyphIsProvided32(font, character), 0) << static_cast<uint32_t>(character);
    }
    // A font has to be closed while SDL_ttf is still initialised, so this precedes TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

class TextLines : public ::testing::Test {
protected:
    testing_support::PresentationGame game;
    // Initialised from game, so it must stay declared after it.
    engine::TextRenderer& text = game.Systems().ui.Text();
    static constexpr int kSize = 20;
};

TEST_F(TextLines, LatinBreaksAtSpacesChineseBetweenCharacters) {
    // The width is exactly that of the first expected line, so a line that just fits must be
    // accepted. The space at the break belongs to neither line.
    const int width = text.Measure("play the game", kSize);
    EXPECT_EQ(text.BreakLines("play the game again", kSize, width),
              (std::vector<std::string>{"play the game", "again"}));

    const std::string chinese = "未解锁的武器"; // no spaces anywhere
    // Room for three of the six characters, which gives two lines of three.
    const int three = text.Measure("未解锁", kSize);
    const auto lines = text.BreakLines(chinese, kSize, three);
    EXPECT_EQ(lines, (std::vector<std::string>{"未解锁", "的武器"}));
}

TEST_F(TextLines, NewlinesAndOverlongWords) {
    // A width of 0 sets no limit: "one" stays whole and just the newline breaks the text.
    EXPECT_EQ(text.BreakLines("one\ntwo", kSize, 0), (std::vector<std::string>{"one", "two"}));
    const int narrow = text.Measure("ab", kSize);
    EXPECT_EQ(text.BreakLines("abcd", kSize, narrow), (std::vector<std::string>{"ab", "cd"}));
    // An empty text still yields one line, an empty one.
    EXPECT_EQ(text.BreakLines("", kSize, narrow), (std::vector<std::string>{""}));
    EXPECT_EQ(text.BreakLines("W", kSize, 1), (std::vector<std::string>{"W"})) << "one character always fits";
}

TEST_F(TextLines, ALongPathBreaksIntoFullLinesThatKeepEveryCharacter) {
    // A folder's name: long, with no space, so every line is cut between characters.
    std::string path;
    // Produces a little over 3000 characters. The width below is that of a 24-character piece, so
    // roughly 125 lines are expected.
    for (int part = 0; path.size() < 3000; ++part) {
        path += "/folder" + std::to_string(part);
    }
    const int width = text.Measure("/folder0/folder1/folder2", kSize);
    const auto lines = text.BreakLines(path, kSize, width);
    ASSERT_GT(lines.size(), 100u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        EXPECT_LE(text.Measure(lines[i], kSize), width) << i;
        // The last line is exempt because it may be short. Taking one byte of the next line is a
        // whole character here, since the path is plain ASCII.
        if (i + 1 < lines.size()) {
            // Full: the next character would not have fitted.
            const std::string longer = lines[i] + lines[i + 1].substr(0, 1);
            EXPECT_GT(text.Measure(longer, kSize), width) << i;
        }
    }
    EXPECT_EQ(joined, path);
}

// Where the drawn pixels of a text are, on a 200 x 100 screen cleared black.
struct InkBox {
    // The starting values lie outside the screen, so the first lit pixel replaces all four. On a
    // blank screen the box stays inverted, with min above max.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
};

InkBox Ink(testing_support::PresentationGame& game) {
    InkBox box;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Reads green because the label is drawn in pure green on black. The threshold of one
            // half leaves out the faint edges of the glyphs.
            if (game.PixelAt(x, y).g > 0.5f) {
                box = {std::min(box.minX, x), std::max(box.maxX, x), std::min(box.minY, y),
                       std::max(box.maxY, y)};
            }
        }
    }
    return box;
}

TEST(TextDrawing, AlignmentPlacesTheLinesInTheRectangle) {
    testing_support::PresentationGame game({200, 100, true, {}});
    auto& canvas = game.World().CreateObject("canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& object = game.World().CreateObject("label", &canvas);
    // Centred on the 200 x 100 screen, the rectangle covers x from 10 to 190 and y from 10 to 90.
    // The bounds below follow from that, with y growing upwards.
    object.AddComponent<engine::RectTransform>().m_sizeDelta = {180, 80};
    auto& label = object.AddComponent<engine::Text>();
    label.m_text = "中 Hi";
    label.m_fontSize = 16;
    label.m_color = {0, 1, 0, 1};

    label.m_alignment = engine::Text::Alignment::UpperLeft;
    // The new alignment reaches the screen when a frame is drawn, so each change is followed by
    // one before the pixels are read.
    game.Frames(1);
    const InkBox upperLeft = Ink(game);
    EXPECT_LT(upperLeft.minX, 20);
    EXPECT_GT(upperLeft.maxY, 70);

    label.m_alignment = engine::Text::Alignment::MiddleCenter;
    game.Frames(1);
    const InkBox middle = Ink(game);
    // The tolerance is needed because the ink of the glyphs does not fill their line box evenly.
    EXPECT_NEAR((middle.minX + middle.maxX) / 2.0, 100.0, 4.0);
    EXPECT_NEAR((middle.minY + middle.maxY) / 2.0, 50.0, 5.0);

    label.m_alignment = engine::Text::Alignment::LowerRight;
    game.Frames(1);
    const InkBox lowerRight = Ink(game);
    EXPECT_GT(lowerRight.maxX, 180);
    EXPECT_LT(lowerRight.minY, 30);
}

} // namespace
