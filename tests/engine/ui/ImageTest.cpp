#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Image;

constexpr Color kBackground{0, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

// A 100 x 100 screen with no camera (cleared black) and an overlay canvas holding one 40 x 40 image
// in its middle (pixels 30..69).
class ImageDrawing : public ::testing::Test {
protected:
    static testing_support::PresentationGame::Options Options(const testing_support::TempDir& folder) {
        testing_support::WriteSolidAtlas(folder.Path());
        return {100, 100, true, {folder.Path()}};
    }

    ImageDrawing() : game(Options(folder)) {
        auto& canvas = game.World().CreateObject("canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        auto& object = game.World().CreateObject("image", &canvas);
        object.AddComponent<engine::RectTransform>().m_sizeDelta = {40, 40};
        image = &object.AddComponent<Image>();
        image->m_color = kGreen;
    }

    Color At(int x, int y) {
        game.Frames(1);
        return game.PixelAt(x, y);
    }

    testing_support::TempDir folder;
    testing_support::PresentationGame game;
    Image* image = nullptr;
};

TEST_F(ImageDrawing, FillAmountCutsTheImageFromItsOrigin) {
    image->m_type = Image::Type::Filled;
    image->m_fillAmount = 0.5f;
    EXPECT_EQ(At(35, 50), kGreen);
    EXPECT_EQ(At(64, 50), kBackground) << "horizontal from the left";
    image->m_fillOrigin = 1;
    EXPECT_EQ(At(35, 50), kBackground);
    EXPECT_EQ(At(64, 50), kGreen) << "horizontal from the right";
    image->m_fillMethod = Image::FillMethod::Vertical;
    image->m_fillOrigin = 0;
    EXPECT_EQ(At(50, 35), kGreen);
    EXPECT_EQ(At(50, 64), kBackground) << "vertical from the bottom";
    image->m_fillAmount = 0.0f;
    EXPECT_EQ(At(50, 35), kBackground) << "nothing at 0";
}

TEST_F(ImageDrawing, RadialFillSweepsFromItsOrigin) {
    image->m_type = Image::Type::Filled;
    image->m_fillMethod = Image::FillMethod::Radial360;
    image->m_fillAmount = 0.25f; // a quarter turn, clockwise from the bottom: the lower-left quarter
    EXPECT_EQ(At(38, 38), kGreen);
    EXPECT_EQ(At(62, 38), kBackground);
    EXPECT_EQ(At(38, 62), kBackground);
    image->m_fillClockwise = false; // the other way round: the lower-right quarter
    EXPECT_EQ(At(62, 38), kGreen);
    EXPECT_EQ(At(38, 38), kBackground);
    image->m_fillClockwise = true;
    image->m_fillAmount = 0.875f; // all but the eighth just before the start
    EXPECT_EQ(At(62, 62), kGreen);
    EXPECT_EQ(At(56, 32), kBackground);
    image->m_fillAmount = 1.0f;
    EXPECT_EQ(At(56, 32), kGreen);
}

TEST_F(ImageDrawing, SlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    // "SolidLeft" is opaque in its left 4 of 8 columns. Sliced with a 2-pixel border at 5 units per
    // pixel: a 10-unit opaque left border, a clear 10-unit right border, and a middle stretched from
    // columns 2..5 of which the first half is opaque.
    image->m_sprite = game.Game().Assets().Find<engine::Sprite>("SolidLeft");
    image->m_type = Image::Type::Sliced;
    image->m_sliceBorder = 2;
    image->m_slicePixelSize = 5.0f;
    image->m_color = Color::White();
    EXPECT_EQ(At(32, 50), Color::White()) << "left border";
    EXPECT_EQ(At(67, 50), kBackground) << "right border";
    EXPECT_EQ(At(44, 50), Color::White()) << "middle, opaque half";
    EXPECT_EQ(At(56, 50), kBackground) << "middle, clear half";
}

TEST_F(ImageDrawing, TintAndPreservedProportions) {
    image->m_sprite = game.Game().Assets().Find<engine::Sprite>("Solid");
    image->GetComponent<engine::RectTransform>()->m_sizeDelta = {60, 20};
    image->m_preserveAspect = true;
    EXPECT_EQ(At(50, 50), kGreen) << "a white sprite takes the tint";
    EXPECT_EQ(At(35, 50), kBackground) << "kept square: 20 x 20 in the middle of 60 x 20";
}

} // namespace
