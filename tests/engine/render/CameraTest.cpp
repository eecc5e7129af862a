/*
 * Checks how a camera converts between world and screen points, which camera counts as the main
 * one, and which whole factor the pixel-perfect camera scales by. No window is opened: a world
 * gets a screen system of a given size, and results are read from the camera without running a
 * frame. The screen is added before a camera is created, as the cameras take their size in pixels
 * from it.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

namespace {

// world has to stay the first member, because the two references after it are filled by adding
// systems to it.
struct CameraWorld {
    engine::World world;
    engine::Screen& screen = world.AddSystem<engine::Screen>(200, 100);
    engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>();

    // A lower depth is drawn earlier, which decides the main camera when none is tagged.
    engine::Camera& AddCamera(const char* name, engine::Vec3 position, float depth = 0.0f) {
        auto& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<engine::Camera>();
        camera.m_depth = depth;
        return camera;
    }
};

TEST(Camera, ConvertsBetweenWorldAndScreenPoints) {
    CameraWorld fixture;
    engine::Camera& camera = fixture.AddCamera("camera", {2.0f, 1.0f, -10.0f});
    camera.m_orthographicSize = 5.0f; // 100 pixels over 10 units
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 10.0f);

    struct Case {
        engine::Vec3 world;
        engine::Vec3 screen;
    };
    // x and y are offsets from the camera times 10, added to the screen's centre at 100, 50: a
    // world y of 3.5 gives (3.5 - 1) * 10 + 50 = 75. z is the distance from the camera, so 5 -
    // (-10) = 15, and keeping it lets the way back recover the world's z.
    const Case cases[] = {
        {{2.0f, 1.0f, 0.0f}, {100.0f, 50.0f, 10.0f}}, // the camera's centre is the screen's
        {{3.0f, 1.0f, 0.0f}, {110.0f, 50.0f, 10.0f}}, // x grows to the right
        {{2.0f, 3.5f, 0.0f}, {100.0f, 75.0f, 10.0f}}, // y grows upwards, from the bottom edge
        {{-8.0f, -4.0f, 5.0f}, {0.0f, 0.0f, 15.0f}},  // the bottom-left corner
    };
    for (const Case& c : cases) {
        const engine::Vec3 screen = camera.WorldToScreenPoint(c.world);
        EXPECT_FLOAT_EQ(screen.x, c.screen.x);
        EXPECT_FLOAT_EQ(screen.y, c.screen.y);
        EXPECT_FLOAT_EQ(screen.z, c.screen.z);
        const engine::Vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }
}

// The tag outranks depth: the tagged camera has depth 5 and would be drawn last. Inactive objects
// and disabled cameras are passed over, so the choice falls back to depth -1 and then to depth 1.
TEST(Camera, MainCameraIsTheTaggedOneOrElseTheFirstDrawn) {
    CameraWorld fixture;
    EXPECT_EQ(engine::Camera::Main(fixture.world), nullptr);
    engine::Camera& late = fixture.AddCamera("late", {}, 1.0f);
    engine::Camera& early = fixture.AddCamera("early", {}, -1.0f);
    EXPECT_EQ(engine::Camera::Main(fixture.world), &early);
    engine::Camera& tagged = fixture.AddCamera("tagged", {}, 5.0f);
    tagged.GetObject().SetTag("MainCamera");
    // The tag is read when asked, so tagging after creation counts.
    EXPECT_EQ(engine::Camera::Main(fixture.world), &tagged);
    tagged.GetObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(fixture.world), &early);
    early.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(fixture.world), &late);
}

TEST(PixelPerfectCamera, RatioIsTheWholeFactorThatFitsBothSides) {
    struct Case {
        int width, height, ratio;
    };
    // The rows agree with a base picture of 320 x 180: divide each side, drop the fraction, take
    // the smaller result, but at least 1. For 1920 x 864 that is min(6, 4) = 4; for 1000 x 100 the
    // height gives 0, which is raised to 1.
    const Case cases[] = {{320, 180, 1},   {1280, 720, 4}, {1920, 864, 4},
                          {2400, 1080, 6}, {1000, 100, 1}, {100, 100, 1}};
    for (const Case& c : cases) {
        engine::World world;
        world.AddSystem<engine::Screen>(c.width, c.height);
        auto& camera = world.CreateObject("camera").AddComponent<engine::PixelPerfectCamera>();
        EXPECT_EQ(camera.PixelRatio(), c.ratio) << c.width << "x" << c.height;
    }
}

} // namespace
