/*
 * Draws real frames and reads single pixels back to check sorting, placement, flipping, masks,
 * lines and screenshots. The fixture writes a small atlas, starts a game on it and sets up one
 * camera over black; a test then adds renderers, runs a frame and compares colours. Pixels show
 * the last frame that ran, so a frame has to follow a change before it can be seen. The last test
 * does without the fixture and covers a game that draws nothing.
 */
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/ResultChecks.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

namespace {

using testing_support::Succeeded;

using engine::Color;
using testing_support::PresentationGame;

// Channels of exactly 0 or 1 come through 8-bit pixels unchanged, so these colours can be compared
// with EXPECT_EQ.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 64 x 64 screen through a camera that shows 8 x 8 units, so one unit is 8 pixels and a "Solid"
// sprite at the origin covers the middle 8 x 8 pixels.
class Rendering : public ::testing::Test {
protected:
    static PresentationGame::Options Options(const testing_support::TempDir& folder) {
        testing_support::WriteSolidAtlas(folder.Path());
        return {64, 64, true, {folder.Path()}};
    }

    // The view is twice m_orthographicSize high, so 4 gives 8 units over 64 pixels. The camera
    // stands at z -10, and a larger z is farther from it.
    Rendering() : game(Options(folder)) {
        auto& object = game.World().CreateObject("camera");
        object.GetTransform().SetPosition(engine::Vec3{0.0f, 0.0f, -10.0f});
        auto& camera = object.AddComponent<engine::Camera>();
        camera.m_orthographicSize = 4.0f;
        camera.m_backgroundColor = {0, 0, 0, 1};
    }

    // Each call makes a new object, so two sprites at the same place overlap fully and the colour
    // at the centre tells which one was drawn last.
    engine::SpriteRenderer& AddSprite(const char* sprite, Color color, int order = 0, float z = 0.0f) {
        auto& object = game.World().CreateObject(sprite);
        object.GetTransform().SetPosition(engine::Vec3{0.0f, 0.0f, z});
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.m_sprite = game.Game().Assets().Find<engine::Sprite>(sprite);
        renderer.m_color = color;
        renderer.m_sortingOrder = order;
        return renderer;
    }

    // Pairs the layer's place in the loaded table with its name. The name has to be one that the
    // table holds, as the index is passed on unchecked.
    engine::SortingLayer Layer(const char* name) {
        const auto* table =
            game.Game().Assets().Find<engine::SortingLayerTable>(engine::SortingLayerTable::kAssetName);
        return {table->IndexOf(name), name};
    }

    // Runs a frame first, so changes made just before the call are in the colour it returns. Pixel
    // 32, 32 lies inside a sprite at the origin.
    Color Center() {
        game.Frames(1);
        return game.PixelAt(32, 32);
    }

    testing_support::TempDir folder;
    PresentationGame game;
};

// Each step lets a stronger rule overturn a weaker one. Blue is created second yet loses to red's
// order of 1; its layer then beats red's order of 100.
TEST_F(Rendering, SpritesDrawBySortingLayerThenOrderThenDistance) {
    auto& red = AddSprite("Solid", kRed, 1);
    auto& blue = AddSprite("Solid", kBlue, 0);
    EXPECT_EQ(Center(), kRed) << "the higher order is drawn over";

    blue.m_sortingLayer = Layer("Foreground");
    red.m_sortingOrder = 100;
    EXPECT_EQ(Center(), kBlue) << "a later sorting layer beats any order";

    blue.m_sortingLayer = red.m_sortingLayer;
    blue.m_sortingOrder = red.m_sortingOrder;
    // Red moves to z 1, 11 units from the camera against blue's 10, so blue is the nearer one.
    red.GetTransform().SetPosition(engine::Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Center(), kBlue) << "with layer and order equal, the nearer one is drawn over";

    blue.SetEnabled(false);
    EXPECT_EQ(Center(), kRed) << "a disabled renderer draws nothing";
}

// Red's order of 100 would win within one layer. Blue shows only because a renderer without a
// layer is placed on Default and not below the named ones.
TEST_F(Rendering, ARendererThatNamesNoLayerDrawsOnTheDefaultLayer) {
    auto& back = AddSprite("Solid", kRed, 100);
    back.m_sortingLayer = Layer("Background");
    AddSprite("Solid", kBlue, 0);
    EXPECT_EQ(Center(), kBlue) << "\"Default\" comes after \"Background\" in the table";
}

// The opaque half of the sprite is pixels 28..31. So 29 is inside it, 34 is in the transparent
// half, and 26 is off the sprite altogether. Flipping swaps the first two.
TEST_F(Rendering, SpritesArePlacedByPivotSizedByPixelsPerUnitAndFlipped) {
    auto& sprite = AddSprite("SolidLeft", Color::White());
    game.Frames(1);
    // The sprite covers pixels 28..35; its opaque half is the left one.
    EXPECT_EQ(game.PixelAt(29, 32), Color::White());
    EXPECT_EQ(game.PixelAt(34, 32), (Color{0, 0, 0, 1}));
    EXPECT_EQ(game.PixelAt(26, 32), (Color{0, 0, 0, 1}));
    sprite.m_flipX = true;
    game.Frames(1);
    EXPECT_EQ(game.PixelAt(29, 32), (Color{0, 0, 0, 1}));
    EXPECT_EQ(game.PixelAt(34, 32), Color::White());
    sprite.m_flipX = false;
    sprite.GetTransform().SetRotation(90.0f); // a quarter turn anticlockwise: the left half goes down
    game.Frames(1);
    // PixelAt counts y from the bottom edge, so after the turn the opaque half lies at y 28..31
    // and 34 is in the transparent half above it.
    EXPECT_EQ(game.PixelAt(32, 29), Color::White());
    EXPECT_EQ(game.PixelAt(32, 34), (Color{0, 0, 0, 1}));
}

// The mask uses the half-opaque sprite, and its transparent half does not count as mask. That puts
// pixel 29 inside and pixel 34 outside, although the mask's rectangle covers both.
TEST_F(Rendering, MaskedSpritesShowOnlyInsideOrOutsideTheMasks) {
    auto& maskObject = game.World().CreateObject("mask");
    maskObject.AddComponent<engine::SpriteMask>().m_sprite =
        game.Game().Assets().Find<engine::Sprite>("SolidLeft");
    auto& masked = AddSprite("Solid", kRed);
    masked.m_maskInteraction = engine::SpriteRenderer::MaskInteraction::VisibleInsideMask;
    game.Frames(1);
    EXPECT_EQ(game.PixelAt(29, 32), kRed);
    EXPECT_EQ(game.PixelAt(34, 32), (Color{0, 0, 0, 1}));

    masked.m_maskInteraction = engine::SpriteRenderer::MaskInteraction::VisibleOutsideMask;
    game.Frames(1);
    EXPECT_EQ(game.PixelAt(29, 32), (Color{0, 0, 0, 1}));
    EXPECT_EQ(game.PixelAt(34, 32), kRed);

    maskObject.SetActive(false);
    game.Frames(1);
    EXPECT_EQ(game.PixelAt(29, 32), kRed) << "outside no mask at all is everywhere";
}

// In pixels the line runs from 32 - 3 * 8 = 8 to 56 across and from 30 to 33 in height. The points
// at x 10 and 53 are just within its ends, x 4 is before it, and y 36 is above it.
TEST_F(Rendering, LineRendererDrawsItsWidthBetweenItsPoints) {
    auto& line = game.World().CreateObject("line").AddComponent<engine::LineRenderer>();
    line.m_positions = {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    line.m_startWidth = line.m_endWidth = 0.5f; // 4 pixels
    line.m_startColor = line.m_endColor = kBlue;
    game.Frames(1);
    EXPECT_EQ(game.PixelAt(10, 32), kBlue);
    EXPECT_EQ(game.PixelAt(53, 31), kBlue);
    EXPECT_EQ(game.PixelAt(32, 36), (Color{0, 0, 0, 1})) << "beyond half the width above the line";
    EXPECT_EQ(game.PixelAt(4, 32), (Color{0, 0, 0, 1})) << "before the first point";
}

TEST_F(Rendering, ScreenshotIsAnOpaquePngOfTheFrame) {
    AddSprite("Solid", kRed);
    const auto file = folder / "shot.png";
    ASSERT_TRUE(Succeeded(game.Systems().render.SaveScreenshot(game.World(), file)));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // A PNG can load in more than one pixel layout. After this conversion each pixel is one 32-bit
    // value with alpha in the top byte, then red, green and blue. The result is a new surface, so
    // both have to be freed.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(shot->w, 64);
    EXPECT_EQ(shot->h, 64);
    const auto* pixels = static_cast<const uint32_t*>(shot->pixels);
    // pitch is the length of a row in bytes, padding included; dividing by 4 turns it into pixels.
    // The sprite spans the middle rows evenly, so this pixel is red whichever end the rows are
    // counted from. The corner checks that the background is opaque as well.
    EXPECT_EQ(pixels[32 * (shot->pitch / 4) + 32], 0xffff0000u);
    EXPECT_EQ(pixels[0], 0xff000000u);
    SDL_FreeSurface(shot);
}

// A game made with the default options returns a failure with a text instead of writing a file.
TEST(RenderingWithoutDevice, ScreenshotReportsThatNothingIsDrawn) {
    PresentationGame game;
    const engine::Outcome saved = game.Systems().render.SaveScreenshot(game.World(), "never.png");
    ASSERT_FALSE(saved);
    EXPECT_FALSE(saved.error().empty());
}

} // namespace
