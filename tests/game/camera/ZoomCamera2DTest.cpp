/*
 * Drives the zoom camera through simulated frames and checks its size, position, shakes and single
 * registration. Most tests build a small rig in which the camera hangs under a root object:
 * following and zooming move the camera itself, shaking moves the root, and the view is the sum of
 * both. Sizes ease towards a goal made from the mode, the screen shape and the world scale, and
 * arena bounds then limit size and position. The last test reaches the same operations through
 * button events in scene data.
 */
#include "game/camera/ZoomCamera2D.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "tests/support/TestGame.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::ZoomCamera2D;
using Mode = ZoomCamera2D::ZoomMode;

// A camera under a rig (the root its shakes move) following a player, on a screen of a given size.
struct CameraRig {
    // The screen is added here, ahead of the objects and components, because members are
    // initialised in the order of their declaration.
    explicit CameraRig(int width, int height) : screen(world.AddSystem<engine::Screen>(width, height)) {
        // Away from the origin, so that a camera that follows can be told from one that stayed
        // where it was placed.
        player.GetTransform().SetPosition(engine::Vec3{3.0f, -2.0f, 0.0f});
        // Placed as a stage scene places it: at the origin, 10 units in front of the arena.
        camera.GetTransform().SetPosition(engine::Vec3{0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>();
        zoom = &camera.AddComponent<ZoomCamera2D>();
        zoom->PlayerBase = &player;
    }

    void Seconds(float seconds, float frame = 1.0f / 60.0f) {
        // Rounding keeps a quotient slightly below a whole number from losing a frame: 0.3 seconds
        // at 60 frames a second runs 18. A duration of one frame length runs exactly one.
        for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) {
            world.RunFrame(frame);
        }
    }
    float Size() const { return camera.GetComponent<engine::Camera>()->m_orthographicSize; }

    // Has to stay the first member, since the references below are created from it. The rig must
    // likewise precede the camera, which takes it as parent.
    engine::World world;
    engine::Screen& screen;
    engine::SceneObject& rig = world.CreateObject("rig");
    engine::SceneObject& camera = world.CreateObject("camera", &rig);
    engine::SceneObject& player = world.CreateObject("player");
    // Not owned: the component belongs to the camera object and is gone once that object is
    // destroyed.
    ZoomCamera2D* zoom = nullptr;
};

TEST(ZoomCamera2D, SizeSettlesAtTheModesSizeCorrectedForTheScreen) {
    struct Case {
        int width, height;
        Mode mode;
        float size;
    };
    // The sizes at 1080x1920 are the plain mode sizes. The landscape screen multiplies them by
    // 0.75, so 2.7 becomes 2.025, and 1080x2400 by 1.25, the ratio of 2400 to 1920, which gives
    // 3.375.
    const Case cases[] = {
        {1080, 1920, Mode::Normal, 2.7f}, {1080, 1920, Mode::Wide, 3.5f},
        {1080, 1920, Mode::ZoomIn, 2.2f}, {1920, 1080, Mode::Normal, 2.025f},
        {1920, 1080, Mode::Wide, 2.625f}, {1080, 2400, Mode::Normal, 3.375f},
    };
    for (const Case& c : cases) {
        CameraRig rig(c.width, c.height);
        rig.zoom->zoommode = c.mode;
        rig.Seconds(5.0f);
        EXPECT_NEAR(rig.Size(), c.size, 1e-4f)
            << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode);
    }
}

TEST(ZoomCamera2D, WideningTakesItsTimeAndFollowsThePlayerToDepthMinusTen) {
    CameraRig rig(1080, 1920);
    // Lets size and position settle first, so that the widening below starts from exactly 2.7.
    rig.Seconds(5.0f);
    const engine::Vec3 at = rig.camera.GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-3f);
    EXPECT_NEAR(at.y, -2.0f, 1e-3f);
    EXPECT_NEAR(at.z, -10.0f, 1e-3f);
    rig.zoom->zoommode = Mode::Wide;
    // 18 frames add 0.75 and reach 3.45. The three frames after that would overshoot to 3.575, so
    // the exact comparison also shows that the size stops at its goal.
    rig.Seconds(0.3f);
    EXPECT_LT(rig.Size(), 3.5f) << "0.8 at 2.5 a second takes 0.32 s";
    rig.Seconds(0.05f);
    EXPECT_FLOAT_EQ(rig.Size(), 3.5f);
}

TEST(ZoomCamera2D, PausedGameFreezesTheView) {
    CameraRig rig(1080, 1920);
    rig.world.GetTime().SetTimeScale(0.0f);
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.camera.GetTransform().Position(), (engine::Vec3{0.0f, 0.0f, -10.0f}));
    // 5.0 is the size the camera had before any easing, so not even the first step towards 2.7 was
    // taken.
    EXPECT_FLOAT_EQ(rig.Size(), 5.0f);
}

TEST(ZoomCamera2D, QuickObjectZoomJumpsAtOnceAndAMissingObjectFallsBackToWide) {
    CameraRig rig(1920, 1080);
    auto& target = rig.world.CreateObject("target");
    target.GetTransform().SetPosition(engine::Vec3{-4.0f, 6.0f, 0.0f});
    rig.zoom->ObjectZoomIn(target, true);
    // Read without running a frame in between: a quick zoom has to place the camera within the
    // call.
    const engine::Vec3 at = rig.camera.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, -4.0f);
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    // The object zoom size goes through the same screen correction as the modes: 1.8 times 0.75 is
    // 1.35.
    EXPECT_NEAR(rig.Size(), 1.35f, 1e-5f) << "1.8, landscape-corrected, in the same call";
    EXPECT_EQ(rig.zoom->zoommode, Mode::ObjectZoom);

    rig.world.Destroy(target);
    rig.Seconds(1.0f / 60.0f); // torn down at the end of this frame
    // Capturing starts only after the frame that tears the target down, so the single expected
    // line comes from the frame in which the camera finds it missing.
    engine::LogCapture log;
    rig.Seconds(1.0f / 60.0f);
    EXPECT_EQ(rig.zoom->zoommode, Mode::Wide);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "ZoomTargetObjがなかったのでZoomModeをWideにした");
}

TEST(ZoomCamera2D, ShakeJoltsTheRigByDecayingStepsAndPutsItBack) {
    CameraRig rig(1080, 1920);
    rig.zoom->PlayerBase = nullptr; // nothing to follow: only the shake moves things
    // Each of these breaks one condition on its own: no steps at a good strength, then enough
    // steps at too small a strength.
    rig.zoom->CameraShake(0, 1.0f);
    rig.zoom->CameraShake(3, 0.005f);
    EXPECT_EQ(rig.zoom->ShakeCount, 0) << "too few steps or too small: nothing starts";

    rig.zoom->CameraShake(3, 1.0f);
    std::vector<float> jolts;
    engine::Vec2 direction;
    // The offset is read before each frame runs, so the first jolt is seen as soon as the call has
    // made it. 40 frames of 0.01 s leave time for all three steps and the return.
    for (int frame = 0; frame < 40; ++frame) {
        const engine::Vec2 offset = rig.rig.GetTransform().Position().XY();
        // Strength is the larger of the two axis offsets, not the length of the vector, so
        // dividing by it gives a direction whose larger component is 1 or -1.
        const float size = std::max(std::abs(offset.x), std::abs(offset.y));
        // A step can last several frames, so a size is stored only when it differs from the last
        // one stored.
        if (size > 0.0f && (jolts.empty() || std::abs(jolts.back() - size) > 1e-4f)) {
            if (jolts.empty()) {
                direction = offset / size;
            }
            EXPECT_NEAR(offset.x, direction.x * size, 1e-4f) << "the jolt keeps its direction";
            EXPECT_NEAR(offset.y, direction.y * size, 1e-4f);
            jolts.push_back(size);
        }
        rig.Seconds(0.01f, 0.01f);
    }
    ASSERT_EQ(jolts.size(), 3u);
    // Each step keeps 0.7 of the one before: 1.0, 0.7, 0.49.
    EXPECT_FLOAT_EQ(jolts[0], 1.0f);
    EXPECT_FLOAT_EQ(jolts[1], 0.7f);
    EXPECT_NEAR(jolts[2], 0.49f, 1e-5f);
    EXPECT_EQ(rig.rig.GetTransform().Position(), (engine::Vec3{}));
    EXPECT_EQ(rig.zoom->ShakeCount, 0);
}

TEST(ZoomCamera2D, AFourthShakeIsRefusedAndRealTimeDrivesThemWhilePaused) {
    CameraRig rig(1080, 1920);
    rig.zoom->PlayerBase = nullptr;
    rig.world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) {
        rig.zoom->CameraShake(4, 0.5f);
    }
    // The position is compared before and after the fourth call with no frame in between, so any
    // movement would come from that call.
    const engine::Vec3 withThree = rig.rig.GetTransform().Position();
    rig.zoom->CameraShake(4, 0.5f);
    // The count includes the refused call, so it reads 4 with three shakes running, and it still
    // has to come back to 0.
    EXPECT_EQ(rig.zoom->ShakeCount, 4);
    EXPECT_EQ(rig.rig.GetTransform().Position(), withThree) << "the fourth did not move the rig";
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.zoom->ShakeCount, 0) << "finished in real time although paused";
    // Compared with a tolerance, unlike the single shake above, because adding and removing
    // overlapping offsets can leave a rounding remainder.
    EXPECT_NEAR(rig.rig.GetTransform().Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rig.rig.GetTransform().Position().y, 0.0f, 1e-5f);
}

// A stage's arena (94 x 24) seen at three times the mode sizes, as the stage scenes do.
void GiveTheStagesArena(CameraRig& rig) {
    rig.zoom->m_worldScale = 3.0f;
    rig.zoom->m_boundsBottomLeft = {-17.0f, -12.0f};
    rig.zoom->m_boundsTopRight = {77.0f, 12.0f};
}

TEST(ZoomCamera2D, TheViewStaysInsideTheArenaOnEveryWindowShapeModeAndCorner) {
    // Each player position is one or two units from the arena's edges, so a view simply centred on
    // it would show what lies outside.
    const engine::Vec2 corners[] = {{-16.0f, -10.0f}, {75.0f, 10.0f}, {-16.0f, 10.0f}, {75.0f, -10.0f}};
    // 16:9, a nearly square window and a phone taller than 9:16: in the last two Wide would show
    // more than the arena's height.
    const engine::Vec2 screens[] = {{1920.0f, 1080.0f}, {1000.0f, 900.0f}, {1080.0f, 2400.0f}};
    for (const engine::Vec2 screen : screens) {
        for (const Mode mode : {Mode::Normal, Mode::Wide, Mode::ZoomIn}) {
            for (const engine::Vec2 corner : corners) {
                CameraRig rig(static_cast<int>(screen.x), static_cast<int>(screen.y));
                GiveTheStagesArena(rig);
                rig.zoom->zoommode = mode;
                rig.player.GetTransform().SetPosition(engine::Vec3{corner, 0.0f});
                for (int frame = 0; frame < 300; ++frame) {
                    // The shake starts after 2.5 s of following. It moves the rig that carries the
                    // camera, so the limit has to hold for the shaken view and not only for the
                    // followed position.
                    if (frame == 150) {
                        rig.zoom->CameraShake(3, 1.0f);
                    }
                    rig.Seconds(1.0f / 60.0f);
                    const engine::Rect view = rig.camera.GetComponent<engine::Camera>()->ViewRect();
                    const auto where = ::testing::Message() << screen.x << "x" << screen.y << " mode "
                                                            << static_cast<int>(mode) << " frame " << frame;
                    // Checked on each of the 300 frames, so the bounds must also hold while the
                    // view is still easing and moving.
                    ASSERT_GE(view.x, -17.0f - 1e-3f) << where;
                    ASSERT_GE(view.y, -12.0f - 1e-3f) << where;
                    ASSERT_LE(view.x + view.width, 77.0f + 1e-3f) << where;
                    ASSERT_LE(view.y + view.height, 12.0f + 1e-3f) << where;
                }
            }
        }
    }
}

TEST(ZoomCamera2D, OnlyAViewLargerThanTheArenaStopsAtItsSize) {
    struct Case {
        int width, height;
        Mode mode;
        float size;
    };
    // A goal is mode size times screen factor times world scale: 3.5 x 0.75 x 3 is 7.875. The size
    // is half the visible height, so an arena 24 high stops it at 12.
    const Case cases[] = {
        {1920, 1080, Mode::Wide, 7.875f},    // 16:9 keeps its goal
        {1080, 1920, Mode::Wide, 10.5f},     // and so does 9:16
        {1080, 2400, Mode::Normal, 10.125f}, // taller, still inside
        {1080, 2400, Mode::Wide, 12.0f},     // 13.125 would show 26.25 of the arena's 24
        {1000, 900, Mode::Wide, 12.0f},      // 12.6 likewise
        {1000, 900, Mode::Normal, 9.72f},
    };
    for (const Case& c : cases) {
        CameraRig rig(c.width, c.height);
        GiveTheStagesArena(rig);
        rig.zoom->zoommode = c.mode;
        rig.Seconds(5.0f);
        EXPECT_NEAR(rig.Size(), c.size, 1e-3f)
            << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode);
    }
    CameraRig rig(1080, 2400);
    GiveTheStagesArena(rig);
    rig.zoom->zoommode = Mode::Wide;
    rig.Seconds(5.0f);
    rig.zoom->zoommode = Mode::Normal;
    rig.Seconds(0.1f);
    // Easing speed grows with the world scale: 2.5 x 3 x 0.1 s is 0.75. Had the size gone on to
    // 13.125 behind the limit, it would be at 12.375 now and the view would still show 12.
    EXPECT_NEAR(rig.Size(), 12.0f - 0.75f, 1e-3f) << "back to Normal it eases down from the arena's size";
}

TEST(ZoomCamera2D, AnArenaNarrowerThanTheViewShrinksItAndTheLongSideFollowsFreely) {
    CameraRig rig(1080, 1920); // tall: 3 wide and 5.4 high at its goal
    // Two units wide and 40 high, so only the width limits the view. The player's x of 3 lies
    // outside, which is why the camera rests at the centre, 0.
    rig.zoom->m_boundsBottomLeft = {-1.0f, -20.0f};
    rig.zoom->m_boundsTopRight = {1.0f, 20.0f};
    rig.Seconds(5.0f);
    EXPECT_NEAR(rig.camera.GetComponent<engine::Camera>()->ViewRect().width, 2.0f, 1e-3f)
        << "the arena's width";
    EXPECT_NEAR(rig.camera.GetTransform().Position().x, 0.0f, 1e-4f) << "centred on the arena";
    EXPECT_NEAR(rig.camera.GetTransform().Position().y, -2.0f, 1e-3f) << "follows along the long side";
}

TEST(ZoomCamera2D, OneLiveCameraPerScene) {
    CameraRig rig(1080, 1920);
    EXPECT_EQ(ZoomCamera2D::Of(rig.world).Instance.Get(), rig.zoom);
    auto& second = rig.world.CreateObject("second");
    second.AddComponent<engine::Camera>();
    second.AddComponent<ZoomCamera2D>();
    // The second camera gives itself up as soon as its component is added, before any frame has
    // run.
    EXPECT_TRUE(second.IsDestroyPending());
    rig.Seconds(1.0f / 60.0f);
    // Checked again after the teardown, because a camera that ends may clear the registration only
    // if it is its own.
    EXPECT_EQ(ZoomCamera2D::Of(rig.world).Instance.Get(), rig.zoom)
        << "the second's end leaves the first registered";
    rig.world.Destroy(rig.camera);
    rig.Seconds(1.0f / 60.0f);
    EXPECT_FALSE(ZoomCamera2D::Of(rig.world).Instance);
}

TEST(ZoomCamera2D, SceneDataCallsItsOperationsWithTheirArguments) {
    testing_support::TestGame game;
    const auto& stage = game.Assets().AddTemplate("CameraStage", engine::Json::parse(R"({
        "children": [
            {"name": "StageCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera"}, {"type": "ZoomCamera2D"}]},
            {"name": "Sign", "position": [-4, 6, 0]},
            {"name": "Far", "position": [9, -3, 0]},
            {"name": "ZoomButton", "components": [{"type": "Button", "m_onClick": [
                {"target": "StageCamera", "call": "ZoomCamera2D.ObjectZoomIn", "args": ["Sign", true]}]}]},
            {"name": "LookButton", "components": [{"type": "Button", "m_onClick": [
                {"target": "StageCamera", "call": "ZoomCamera2D.QuickLook", "arg": "Far"},
                {"target": "StageCamera", "call": "ZoomCamera2D.CameraShake", "args": [3, 0.5]}]}]}
        ]
    })"));
    engine::SceneObject& root = game.World().Instantiate(stage);
    auto* zoom = root.GetComponentInChildren<ZoomCamera2D>();
    ASSERT_NE(zoom, nullptr);
    const auto button = [&](std::string_view name) -> engine::Button& {
        return *game.World().Find(name)->GetComponent<engine::Button>();
    };

    // Invoking the event runs its calls at once, with the object names from the data resolved to
    // scene objects. No frame is run in this test.
    button("ZoomButton").m_onClick.Invoke();
    EXPECT_EQ(zoom->zoommode, Mode::ObjectZoom);
    EXPECT_EQ(zoom->ZoomTargerObj.Get(), game.World().Find("Sign"));
    EXPECT_EQ(zoom->GetTransform().Position().XY(), (engine::Vec2{-4.0f, 6.0f})) << "a quick zoom";
    EXPECT_EQ(zoom->ShakeCount, 0);

    button("LookButton").m_onClick.Invoke();
    EXPECT_EQ(zoom->ShakeCount, 1) << "the shake started";
    // The template's root is the camera's parent, so it plays the part of the rig and carries the
    // jolt.
    const engine::Vec2 jolt = root.GetTransform().Position().XY();
    EXPECT_EQ(std::max(std::abs(jolt.x), std::abs(jolt.y)), 0.5f) << "its first step moved the rig";
    EXPECT_EQ(zoom->GetTransform().Position().XY(), (engine::Vec2{9.0f, -3.0f} + jolt))
        << "on the object, which the rig carries too";
}

} // namespace
