/*
 * Checks how canvases turn anchors, pivots and sizes into rectangles, and how many pixels a canvas
 * unit gets. The fixture provides a canvas and a helper that adds elements to it. A test sets the
 * public fields of an element, scaler or fitter, calls Layout and then reads sizes or corners, so
 * a change made after a Layout needs another one before it shows. Scale tests can do without a
 * scene: they ask a free-standing scaler for its factor. Expected corners are mostly in screen
 * pixels, while sizes are in canvas units.
 */
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProportionFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/PresentationGame.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::PresentationGame;

// The tolerance of a thousandth absorbs floating-point rounding; the name tells which rectangle
// failed.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400 x 200 screen with an overlay canvas at scale 2, so the canvas is 200 x 100 units.
struct LayoutFixture {
    // The order of these three members matters: canvasObject is created in game's world, and the
    // canvas initialiser adds components to canvasObject.
    PresentationGame game{{400, 200, false, {}}};
    engine::SceneObject& canvasObject = game.World().CreateObject("canvas");
    // The rectangle and the scaler are added before the canvas, and the reference to the canvas is
    // what the lambda returns.
    engine::Canvas& canvas = [this]() -> engine::Canvas& {
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::CanvasScaler>().m_scaleFactor = 2.0f;
        return canvasObject.AddComponent<engine::Canvas>();
    }();

    // Without a parent the element goes directly under the canvas.
    engine::RectTransform& Element(engine::SceneObject* parent = nullptr) {
        auto& object = game.World().CreateObject("element", parent != nullptr ? parent : &canvasObject);
        return object.AddComponent<engine::RectTransform>();
    }
};

TEST(Layout, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec2 screenBottomLeft, screenTopRight;
    };
    // The top-left case in numbers: the anchor is (0, 100) in canvas units, the offset moves the
    // pivot to (5, 95), and a size of 20 x 10 hangs below and to the right of it. That spans (5,
    // 85) to (25, 95), or (10, 170) to (50, 190) in pixels. When the anchors are apart,
    // m_sizeDelta is added to the distance between them: 200 - 20 leaves a width of 180.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {180, 90}, {220, 110}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {20, 10}, {10, 170}, {50, 190}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {20, 40}, {380, 160}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 3}, {0, 12}, {0, 6}, {400, 30}},
    };
    for (const Case& c : cases) {
        // A new fixture per case keeps the elements of earlier cases out of the canvas.
        LayoutFixture fixture;
        engine::RectTransform& rect = fixture.Element();
        rect.m_anchorMin = c.anchorMin;
        rect.m_anchorMax = c.anchorMax;
        rect.m_pivot = c.pivot;
        rect.m_anchoredPosition = c.anchoredPosition;
        rect.m_sizeDelta = c.sizeDelta;
        fixture.canvas.Layout();
        // Corner 0 is the bottom-left and corner 2 the top-right.
        const auto corners = rect.ScreenCorners();
        ExpectNear(corners[0], c.screenBottomLeft, c.name);
        ExpectNear(corners[2], c.screenTopRight, c.name);
    }
}

TEST(Layout, ChildrenAreLaidOutInTheirParentsRectangle) {
    LayoutFixture fixture;
    engine::RectTransform& panel = fixture.Element();
    panel.m_sizeDelta = {100, 50};
    engine::RectTransform& child = fixture.Element(&panel.GetObject());
    // Both anchors and the pivot are at the top-right, so the child's top-right corner meets the
    // parent's.
    child.m_anchorMin = {1, 1};
    child.m_anchorMax = {1, 1};
    child.m_pivot = {1, 1};
    child.m_sizeDelta = {10, 10};
    fixture.canvas.Layout();
    // The panel's top-right corner is 50 x 25 units from the canvas's centre, (300, 150) on the screen.
    ExpectNear(child.ScreenCorners()[2], {300, 150}, "top-right of the panel");
    ExpectNear(child.ScreenCorners()[0], {280, 130}, "10 units = 20 pixels");
}

TEST(Layout, MovingAnElementDirectlyMovesItsAnchoredPosition) {
    LayoutFixture fixture;
    engine::RectTransform& rect = fixture.Element();
    rect.m_sizeDelta = {10, 10};
    fixture.canvas.Layout();
    // The HUD places items in world space; the next layout keeps them there.
    rect.GetTransform().SetPosition(engine::Vec3{60.0f, 50.0f, 0.0f});
    // This layout must take the moved transform as input and work out the anchored position from
    // it, instead of putting the element back.
    fixture.canvas.Layout();
    ExpectNear(rect.ScreenCenter(), {60, 50}, "kept where it was put");
    // (60, 50) pixels are (30, 25) units, and the anchor is the canvas centre at (100, 50), which
    // leaves (-70, -25).
    ExpectNear(rect.m_anchoredPosition, {-70, -25}, "in canvas units from the anchor");
}

// The canvas leaves pixel space and is placed in the world in front of the camera, but its
// elements must keep the same place and size on the screen.
TEST(Layout, CameraCanvasFillsItsCamerasViewAtThePlaneDistance) {
    LayoutFixture fixture;
    auto& cameraObject = fixture.game.World().CreateObject("camera");
    cameraObject.GetTransform().SetPosition(engine::Vec3{3.0f, -2.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.m_orthographicSize = 5.0f; // 20 pixels per unit
    fixture.canvas.m_renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    fixture.canvas.m_worldCamera = &camera;
    fixture.canvas.m_planeDistance = 4.0f;
    engine::RectTransform& rect = fixture.Element();
    rect.m_anchorMin = {0, 0};
    rect.m_anchorMax = {0, 0};
    rect.m_pivot = {0, 0};
    rect.m_sizeDelta = {10, 10};
    fixture.canvas.Layout();
    // The camera is at z -10 and the plane is 4 in front of it, so the canvas ends up at z -6.
    const engine::Vec3 canvasAt = fixture.canvasObject.GetTransform().Position();
    EXPECT_FLOAT_EQ(canvasAt.z, -6.0f);
    ExpectNear(rect.ScreenCorners()[0], {0, 0}, "the canvas's corner is the screen's");
    ExpectNear(rect.ScreenCorners()[2], {20, 20}, "a canvas unit is still 2 pixels");
    // The view is 20 x 10 world units around (3, -2), so its bottom-left corner is (3 - 10, -2 -
    // 5).
    ExpectNear(rect.WorldCorners()[0].XY(), {-7.0f, -7.0f}, "the view's bottom-left in the world");
}

TEST(Layout, ScaleWithScreenSizeMatchesWidthOrHeight) {
    engine::CanvasScaler scaler;
    scaler.m_uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.m_referenceResolution = {320, 180};
    scaler.m_matchWidthOrHeight = 0.0f;
    // The width ratio is 1280 / 320 = 4 and the height ratio 360 / 180 = 2; 0 takes the first, 1
    // the second.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 360}), 4.0f);
    scaler.m_matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 360}), 2.0f);
    scaler.m_matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean of 4 and 2, the square root of 8, not their average of 3.
    EXPECT_NEAR(scaler.ScaleFor({1280, 360}), 2.8284271f, 1e-5f);

    // Matched to the height, a screen narrower than the reference would cut the canvas's sides: the
    // units shrink until the canvas keeps the room its screens need.
    scaler.m_matchWidthOrHeight = 1.0f;
    scaler.m_minCanvasSize = {240, 160};
    struct Case {
        Vec2 screen;
        float scale;
    };
    // The scale is the height ratio, capped so that 240 x 160 units still fit. 1920 x 1080 gives
    // 6, under its limits of 8 and 6.75. 1280 x 1024 would give 5.69, but 1280 / 240 = 5.33 is the
    // limit. In portrait the width decides: 1080 / 240 = 4.5.
    for (const Case c :
         {Case{{1920, 1080}, 6.0f}, Case{{2560, 1080}, 6.0f}, Case{{1024, 768}, 1024.0f / 240.0f},
          Case{{1280, 1024}, 1280.0f / 240.0f}, Case{{1080, 1920}, 4.5f}, Case{{720, 1280}, 3.0f}}) {
        EXPECT_FLOAT_EQ(scaler.ScaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Layout, EnvelopingPictureCoversItsParentKeepingItsProportions) {
    LayoutFixture fixture; // 200 x 100 units
    engine::RectTransform& rect = fixture.Element();
    auto& fitter = rect.GetObject().AddComponent<engine::ProportionFitter>();
    // A square that covers 200 x 100 units needs the longer side, 200; fitted inside, it gets the
    // shorter one, 100.
    fitter.m_aspectMode = engine::ProportionFitter::AspectMode::EnvelopeParent;
    fitter.m_aspectRatio = 1.0f;
    fixture.canvas.Layout();
    EXPECT_FLOAT_EQ(rect.Size().x, 200.0f);
    EXPECT_FLOAT_EQ(rect.Size().y, 200.0f);
    fitter.m_aspectMode = engine::ProportionFitter::AspectMode::FitInParent;
    fixture.canvas.Layout();
    EXPECT_FLOAT_EQ(rect.Size().x, 100.0f);
    EXPECT_FLOAT_EQ(rect.Size().y, 100.0f);
}

TEST(Layout, ACappedFitOnlyEverShrinksAPicture) {
    LayoutFixture fixture; // 200 x 100 units
    engine::RectTransform& rect = fixture.Element();
    auto& fitter = rect.GetObject().AddComponent<engine::ProportionFitter>();
    fitter.m_aspectMode = engine::ProportionFitter::AspectMode::FitInParent;
    fitter.m_aspectRatio = 2.0f;
    fitter.m_maxSize = {60, 30};
    fixture.canvas.Layout();
    ExpectNear(rect.Size(), {60, 30}, "its own size in a parent with room");
    // The scaler's 2 times 8 is 16 pixels a unit, so the 400 x 200 screen has 25 x 12.5 units.
    // That is less than the cap of 60 x 30, and the parent becomes the limit.
    fixture.game.World().GetSystem<engine::UiSystem>()->SetUiScale(8.0f); // 16 pixels a unit: 25 x 12.5 units
    fixture.canvas.Layout();
    ExpectNear(rect.Size(), {25, 12.5f}, "shrunk to the parent, proportions kept");
}

// Guards against a layout that goes on using components it found earlier: parts are added one at a
// time and then the whole object is replaced, with a layout after each change.
TEST(Layout, PartsAddedAfterALayoutAndObjectsMadeAgainAreTakenUp) {
    LayoutFixture fixture; // 200 x 100 units
    auto& holder = fixture.game.World().CreateObject("holder", &fixture.canvasObject);
    // Counts the graphics the canvas visits, which shows whether it noticed an added or removed
    // image.
    auto graphics = [&] {
        int count = 0;
        fixture.canvas.ForEachGraphic([&](engine::Graphic&) { ++count; });
        return count;
    };
    fixture.canvas.Layout();
    EXPECT_EQ(graphics(), 0);

    auto& rect = holder.AddComponent<engine::RectTransform>();
    rect.m_sizeDelta = {20, 10};
    holder.AddComponent<engine::Image>();
    fixture.canvas.Layout();
    ExpectNear(rect.Size(), {20, 10}, "laid out once it has a rectangle");
    EXPECT_EQ(graphics(), 1) << "drawn once it has a graphic";
    auto& fitter = holder.AddComponent<engine::ProportionFitter>();
    fitter.m_aspectMode = engine::ProportionFitter::AspectMode::FitInParent;
    fitter.m_aspectRatio = 1.0f;
    fixture.canvas.Layout();
    // The ratio of 1 in a 200 x 100 parent gives 100 x 100, which replaces the 20 x 10 set above.
    ExpectNear(rect.Size(), {100, 100}, "fitted once it has a fitter");

    // Gone, and another object made before the next layout (in the arena, likely where it was) with as
    // many components but no fitter.
    fixture.game.World().Destroy(holder);
    // After this frame the destroyed object is gone, so holder, rect and fitter must not be used
    // any more.
    fixture.game.Frames(1);
    engine::RectTransform& again = fixture.Element();
    again.m_sizeDelta = {30, 30};
    again.GetObject().AddComponent<engine::Image>();
    again.GetObject().AddComponent<engine::Image>();
    fixture.canvas.Layout();
    // A fitter remembered from the old object would have made this 100 x 100.
    ExpectNear(again.Size(), {30, 30}, "the new object's own parts");
    EXPECT_EQ(graphics(), 2);
}

TEST(Layout, ThePlayersUiScaleReachesEveryCanvasInWholePixels) {
    LayoutFixture fixture; // 2 pixels a unit
    engine::UiSystem& ui = *fixture.game.World().GetSystem<engine::UiSystem>();
    struct Case {
        float uiScale;
        float pixelsPerUnit;
    };
    // The scaler's 2 is multiplied by the UI scale and rounded to whole pixels, halves upwards:
    // 1.5 becomes 2, 2.5 becomes 3 and 0.5 becomes 1.
    for (const Case c :
         {Case{1.0f, 2.0f}, Case{1.5f, 3.0f}, Case{0.75f, 2.0f}, Case{1.25f, 3.0f}, Case{0.25f, 1.0f}}) {
        ui.SetUiScale(c.uiScale);
        EXPECT_FLOAT_EQ(fixture.canvas.ScaleFactor(), c.pixelsPerUnit) << "UI scale " << c.uiScale;
        EXPECT_FLOAT_EQ(fixture.canvas.Size().x, 400.0f / c.pixelsPerUnit) << "UI scale " << c.uiScale;
    }
    engine::CanvasScaler scaler;
    scaler.m_uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.m_referenceResolution = {320, 180};
    scaler.m_matchWidthOrHeight = 1.0f;
    // The height ratio is 720 / 180 = 4, and 4 times 1.5 is 6.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}, 1.5f), 6.0f) << "a 213 x 120 canvas at 1280 x 720";
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}, 0.75f), 3.0f);

    // Screens that need 240 x 150 units: the UI grows only while that room is left.
    scaler.m_minCanvasSize = {240, 150};
    // 6 was asked for, but the height allows 720 / 150 = 4.8, which in whole pixels is 4.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}, 1.5f), 4.0f) << "no room to grow: UI size 1";
    // 9 was asked for, and the limits are 1920 / 240 = 8 and 1080 / 150 = 7.2, so 7 is the largest
    // whole factor that fits.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1920, 1080}, 1.5f), 7.0f) << "274 x 154 units, not 213 x 120";
    EXPECT_FLOAT_EQ(scaler.ScaleFor({3840, 2160}, 1.5f), 14.0f) << "274 x 154 units, not 213 x 120";
    // 12 times 1.1 is 13.2, rounded to 13 and still below the height limit of 14.4.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({3840, 2160}, 1.1f), 13.0f) << "room enough: as asked";
    // Rounding the limit of 5.33 down would give 5, which is less than the scale without any
    // enlargement. That scale is kept, fraction included.
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 960}, 1.5f), 1280.0f / 240.0f) << "never below UI size 1";
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1280, 720}, 0.75f), 3.0f) << "smaller is always room enough";
}

} // namespace
