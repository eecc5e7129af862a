/*
 * Drives one world through three screen sizes and reads the canvas scale after a frame at each, so
 * the scale must follow a resize while running.
 */
#include "game/camera/CanvasScaleFactorAdjuster.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasScaleFactorAdjuster, CanvasScaleFollowsThePixelRatioOfTheMainCamera) {
    engine::World world;
    auto& screen = world.AddSystem<engine::Screen>(1280, 720);
    world.AddSystem<engine::RenderSystem>();
    // The canvas comes before the camera, as it may in a scene; the adjuster finds it at start.
    auto& canvas = world.CreateObject("canvas");
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    canvas.AddComponent<game::CanvasScaleFactorAdjuster>();
    auto& camera = world.CreateObject("camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::PixelPerfectCamera>(); // reference 320 x 180

    world.RunFrame(1.0f / 60.0f);
    // Both axes give 4 here: 1280 / 320 and 720 / 180.
    EXPECT_EQ(scaler.m_scaleFactor, 4.0f);
    screen.SetSize(2400, 1080);
    world.RunFrame(1.0f / 60.0f);
    // The tighter axis decides: 2400 / 320 is 7.5 but 1080 / 180 is 6.
    EXPECT_EQ(scaler.m_scaleFactor, 6.0f);
    screen.SetSize(300, 100);
    world.RunFrame(1.0f / 60.0f);
    // Here 300 / 320 and 100 / 180 are both under 1.
    EXPECT_EQ(scaler.m_scaleFactor, 1.0f) << "never below 1";
}

} // namespace
