/*
 * Checks what surrounds the player during a round: camera shakes, crosshair, cooldown ring,
 * compass, and the ways to pause and resume. A typical test writes its settings before the first
 * frame, runs that frame to set up the round, then changes something through injected input, a
 * field or a direct call, and compares the result some frames later. Two cameras take part: the
 * shakes move the stage camera, and the HUD camera has to follow it. Screen positions are
 * therefore computed with the camera that belongs to the object, the stage camera for the player
 * and the HUD camera for crosshair and ring.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Image.h"
#include "game/combat/Projectile.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"
#include "game/persistence/GameSettings.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "game/round/GameOverMenu.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "tests/support/RoundFixture.h"
#include "tests/support/TestName.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::RoundFixture;

// Sets the settings a test needs in the fixture's world.
void UseSettings(RoundFixture& fixture, float screenShake, int32_t gamepad) {
    game::GameSettings& settings = game::GameSettings::Of(fixture.World());
    settings.m_screenShake = screenShake;
    settings.m_gamepad = gamepad;
}

Vec2 CameraPosition(RoundFixture& fixture) {
    return fixture.StageCamera().GetTransform().Position().XY();
}

TEST(HudCamera, TakesTheStageCamerasPlaceAndView) {
    RoundFixture fixture;
    fixture.Frames(1);
    fixture.StageCamera().GetTransform().SetPosition({3.0f, -2.0f, -10.0f});
    fixture.StageCamera().m_orthographicSize = 2.0f;
    fixture.Frames(1);
    // Compared exactly, z included: the values should be taken over as they are, not approached
    // over several frames.
    EXPECT_EQ(fixture.HudCamera().GetTransform().Position(), (Vec3{3.0f, -2.0f, -10.0f}));
    EXPECT_EQ(fixture.HudCamera().m_orthographicSize, 2.0f)
        << "so the crosshair's world position is on the aim line";
}

TEST(CameraShake, AShakeOfNoDurationJoltsOnceAtFullStrengthThenEnds) {
    RoundFixture fixture;
    UseSettings(fixture, 1.0f, 0);
    fixture.Frames(1);
    fixture.Scene().Hud()->AddCameraShake(0.0f, 1.0f);
    // A duration of 0 is raised to 0.01 s. That is shorter than a frame of 1/60 s, so the shake
    // acts in a single frame and is gone after it.
    ASSERT_FLOAT_EQ(fixture.Scene().Hud()->m_cameraShakes.front().m_duration, 0.01f);
    fixture.Frames(1);
    const float jolt = Vec2::Distance(CameraPosition(fixture), {});
    EXPECT_GT(jolt, 0.0f);
    // The intensity of 1 is the upper limit of a jolt; its actual length is drawn, so only the
    // range can be checked.
    EXPECT_LE(jolt, 1.0f);
    EXPECT_TRUE(fixture.Scene().Hud()->m_cameraShakes.empty());
    fixture.Frames(1);
    // The camera stays where the jolt put it and does not return to the origin, so the distance
    // has to be unchanged rather than 0.
    EXPECT_EQ(Vec2::Distance(CameraPosition(fixture), {}), jolt) << "no more jolts";
}

TEST(CameraShake, ShakesAddUpAndWeakenOverTheirLife) {
    RoundFixture fixture;
    UseSettings(fixture, 1.0f, 0);
    fixture.Frames(1);
    fixture.Scene().Hud()->AddCameraShake(1.0f, 1.0f);
    fixture.Scene().Hud()->AddCameraShake(1.0f, 2.0f);
    Vec2 before = CameraPosition(fixture);
    fixture.Frames(1);
    // The shakes are 1 and 2 strong, so together they can move the camera by at most 3 in one
    // frame.
    EXPECT_LE(Vec2::Distance(CameraPosition(fixture), before), 3.0f);
    EXPECT_EQ(fixture.Scene().Hud()->m_cameraShakes.size(), 2u);
    fixture.Frames(53);
    // Read again because the camera carries all earlier jolts with it; only the difference over
    // one frame shows the present strength. 54 of the 60 frames have passed, so a tenth of the
    // life is left and the limit is 3 * 0.1 = 0.3.
    before = CameraPosition(fixture);
    fixture.Frames(1);
    EXPECT_LE(Vec2::Distance(CameraPosition(fixture), before), 3.0f * 0.1f)
        << "a tenth of the strength is left";
    // 55 frames have run, so these bring the total to 61, one past the shakes' life of a second.
    fixture.Frames(6);
    EXPECT_TRUE(fixture.Scene().Hud()->m_cameraShakes.empty());
}

TEST(CameraShake, WithShakingTurnedOffTheCameraStaysButShakesStillRunOut) {
    RoundFixture fixture;
    UseSettings(fixture, 0.0f, 0);
    fixture.Frames(1);
    fixture.Scene().Hud()->AddCameraShake(0.5f, 3.0f);
    fixture.Frames(10);
    EXPECT_EQ(CameraPosition(fixture), Vec2{});
    EXPECT_FALSE(fixture.Scene().Hud()->m_cameraShakes.empty());
    // The shake lasts 30 frames. After 10 it must still be listed, and after 35 in total it must
    // be gone, although the camera never moved.
    fixture.Frames(25);
    EXPECT_TRUE(fixture.Scene().Hud()->m_cameraShakes.empty());
}

TEST(CameraShake, TheSettingScalesEveryJolt) {
    // The same seed draws the same jolts, so each strength moves the camera by its share of them.
    const auto firstJolts = [](float strength) {
        // A new fixture for each strength starts the random draws from the beginning; a shared one
        // would go on to different jolts.
        RoundFixture fixture;
        UseSettings(fixture, strength, 0);
        fixture.Frames(1);
        fixture.Scene().Hud()->AddCameraShake(0.5f, 1.0f);
        std::vector<Vec2> jolts;
        for (int frame = 0; frame < 3; ++frame) {
            const Vec2 before = CameraPosition(fixture);
            fixture.Frames(1);
            // Jolts pile up in the camera's position, so each one is taken as the difference over
            // its own frame.
            jolts.push_back(CameraPosition(fixture) - before);
        }
        return jolts;
    };
    const std::vector<Vec2> full = firstJolts(1.0f);
    // Without this check a camera that never moves would pass all the comparisons below, since 0
    // times any strength is 0.
    ASSERT_GT(full[0].Length(), 0.0f);
    for (const float strength : {0.0f, 0.25f, 0.5f}) {
        const std::vector<Vec2> scaled = firstJolts(strength);
        for (size_t i = 0; i < full.size(); ++i) {
            EXPECT_NEAR(scaled[i].x, full[i].x * strength, 1e-5f) << "strength " << strength;
            EXPECT_NEAR(scaled[i].y, full[i].y * strength, 1e-5f) << "strength " << strength;
        }
    }
}

TEST(CameraShake, PausingHoldsTheShakes) {
    RoundFixture fixture;
    UseSettings(fixture, 1.0f, 0);
    fixture.Frames(1);
    fixture.Scene().Hud()->AddCameraShake(0.5f, 1.0f);
    fixture.Scene().Pause();
    const Vec2 before = CameraPosition(fixture);
    fixture.Frames(60);
    EXPECT_EQ(CameraPosition(fixture), before);
    // No frame ran between adding the shake and pausing, so the timer must still hold the full 0.5
    // s after 60 paused frames.
    EXPECT_FLOAT_EQ(fixture.Scene().Hud()->m_cameraShakes.front().m_timer, 0.5f);
}

// The fixture's fire stick, set up as the stage's: it aims at the mouse from the player.
engine::FixedJoystick& MouseAimingStick(RoundFixture& fixture) {
    auto& stick = *fixture.World().Find("Fire Joystick")->GetComponent<engine::FixedJoystick>();
    stick.m_aimAtPointer = true;
    // The aim is the direction from this object to the pointer, so it changes when the player
    // walks even if the mouse rests.
    stick.m_aimOrigin = &fixture.Player().GetObject();
    return stick;
}

// Every active shot of the player's pools, as the direction it flies in.
std::vector<Vec2> PlayerShotDirections(RoundFixture& fixture) {
    // An undefined layer gives -1 here instead of a layer's index.
    const int playerShots =
        engine::PhysicsWorld::Of(fixture.World()).Layers().Find("PlayerProjectile").value_or(-1);
    std::vector<Vec2> directions;
    for (const auto& pool : game::ObjectPooler::Of(fixture.World()).m_pooler->m_pools) {
        for (const auto& instance : pool.m_pool) {
            // The pools hold components of many kinds, and slots can be empty. Both an empty slot
            // and a component that is no projectile end up as null and are passed over.
            const auto* shot = instance ? dynamic_cast<const game::Projectile*>(instance.Get()) : nullptr;
            if (shot != nullptr && shot->GetObject().IsActiveInHierarchy() &&
                shot->GetObject().Layer() == playerShots) {
                directions.push_back(game::Utils::DegreesToVector2(shot->GetTransform().Rotation()));
            }
        }
    }
    return directions;
}

TEST(MouseAim, TheCrosshairIsThePointerAndKeysNeverTakeTheAim) {
    RoundFixture fixture;
    UseSettings(fixture, 0.0f, 0);
    fixture.Frames(1);
    MouseAimingStick(fixture);
    const Vec2 pointer{200.0f, 300.0f}; // well left of the player, who stands at the screen's centre
    fixture.Input().MouseMove(pointer);
    fixture.Frames(2);
    EXPECT_TRUE(fixture.Crosshair().IsActiveSelf()) << "shown between shots";
    auto crosshairOnScreen = [&] {
        // The HUD camera converts the position, as the crosshair belongs to the HUD; the result
        // can then be compared with the pointer in pixels.
        return fixture.HudCamera().WorldToScreenPoint(fixture.Crosshair().GetTransform().Position()).XY();
    };
    EXPECT_NEAR(Vec2::Distance(crosshairOnScreen(), pointer), 0.0f, 0.01f);

    fixture.Input().MouseButton(0, true);
    int shotsSeen = 0;
    // Each key is held for 8 frames and then released for 8, so fire is held for 64 frames, a
    // little over a second, while the player moves in every direction.
    for (SDL_Scancode key : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D}) {
        for (bool down : {true, false}) {
            if (down) {
                fixture.Input().KeyDown(key);
            } else {
                fixture.Input().KeyUp(key);
            }
            fixture.Frames(8);
            for (const Vec2 direction : PlayerShotDirections(fixture)) {
                // An x below -0.9 means within about 26 degrees of straight left. That leaves room
                // for the small change of angle while the player walks, but not for a shot that
                // follows a key up, down or right.
                EXPECT_LT(direction.x, -0.9f) << "a shot flew off the aim after key " << key;
                // Counts sightings, not shots: one that is still flying at the next look is
                // counted again.
                ++shotsSeen;
            }
        }
    }
    // Without a single shot the loop above would have checked nothing and still passed.
    EXPECT_GT(shotsSeen, 0);
    fixture.Input().MouseButton(0, false);
    fixture.Frames(2);
    EXPECT_TRUE(fixture.Crosshair().IsActiveSelf()) << "still shown after the fire button's release";

    fixture.Input().GamepadAxis(RoundFixture::kPad, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    fixture.Frames(2);
    EXPECT_FALSE(fixture.Crosshair().IsActiveSelf()) << "stick play: shown only while firing";
}

struct AimCase {
    // In the cases below 0 goes with touch aiming and 1 with gamepad aiming.
    int32_t gamepadSetting;
    Vec2 rightStick; // the game's y, up positive
    Vec2 offset;     // where the crosshair lands, in pixels from the player's screen point
};

class Crosshair : public testing::TestWithParam<AimCase> {};

TEST_P(Crosshair, SitsAroundThePlayerInTheAimingDirection) {
    const AimCase& aim = GetParam();
    RoundFixture fixture;
    UseSettings(fixture, 0.0f, aim.gamepadSetting);
    fixture.Frames(1);
    fixture.Input().GamepadAxis(RoundFixture::kPad, SDL_CONTROLLER_AXIS_RIGHTX, aim.rightStick.x);
    // SDL's vertical stick axis grows downwards, the game's y upwards, hence the minus sign.
    fixture.Input().GamepadAxis(RoundFixture::kPad, SDL_CONTROLLER_AXIS_RIGHTY, -aim.rightStick.y);
    fixture.Frames(2);
    const Vec2 player =
        fixture.StageCamera().WorldToScreenPoint(fixture.Player().GetTransform().Position()).XY();
    const Vec2 crosshair =
        fixture.HudCamera().WorldToScreenPoint(fixture.Crosshair().GetTransform().Position()).XY();
    // Only the stick's direction matters for a full push. With setting 0, (1, 0) gives 200 * 0.6 +
    // 2 = 122. For (-1, -1) the direction is shortened to length 1, so each part is 120 * 0.7071 =
    // 84.85, and x becomes 2 - 84.85. With setting 1, (1, 1) gives 200 * 0.7071 = 141.42 on both
    // axes.
    EXPECT_NEAR(crosshair.x - player.x, aim.offset.x, 0.01f);
    EXPECT_NEAR(crosshair.y - player.y, aim.offset.y, 0.01f);
}

// On a screen 1000 pixels wide the aiming radius is 200 pixels; touch aiming uses 0.6 of it and sits
// 2 pixels right of the player.
INSTANTIATE_TEST_SUITE_P(Aiming, Crosshair,
                         testing::Values(AimCase{0, {1.0f, 0.0f}, {122.0f, 0.0f}},
                                         AimCase{0, {0.0f, 0.0f}, {2.0f, 0.0f}},
                                         AimCase{0, {-1.0f, -1.0f}, {2.0f - 84.85281f, -84.85281f}},
                                         AimCase{1, {0.0f, 1.0f}, {0.0f, 200.0f}},
                                         AimCase{1, {1.0f, 1.0f}, {141.42136f, 141.42136f}}),
                         [](const auto& tested) {
                             // The formatted text contains spaces and minus signs, which are not
                             // allowed in a test's name, so it passes through TestName first.
                             return testing_support::TestName(
                                 fmt::format("gamepad {} stick {} {}", tested.param.gamepadSetting,
                                             tested.param.rightStick.x, tested.param.rightStick.y));
                         });

TEST(Crosshair, AReleasedStickLeavesTheGamepadCrosshairWhereItWas) {
    RoundFixture fixture;
    UseSettings(fixture, 0.0f, 1);
    fixture.Frames(1);
    fixture.Input().GamepadAxis(RoundFixture::kPad, SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    fixture.Frames(2);
    const Vec3 placed = fixture.Crosshair().GetTransform().Position();
    fixture.Input().GamepadAxis(RoundFixture::kPad, SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    fixture.Frames(2);
    // This differs from setting 0, where a centred stick brings the crosshair back to 2 pixels
    // beside the player.
    EXPECT_EQ(fixture.Crosshair().GetTransform().Position(), placed);
}

TEST(CooldownRing, FillsWhileTheWeaponRechargesAndVanishesWhenReady) {
    RoundFixture fixture;
    UseSettings(fixture, 0.0f, 0);
    fixture.Frames(1);
    game::Weapon& weapon = *fixture.Player().m_weapon;
    // One shot a second makes the cooldown 60 frames long, so each frame fills a sixtieth of the
    // ring.
    weapon.m_fireRate = 1.0f;
    // Has to be off for this part, because an automatic weapon shows no ring at all.
    weapon.m_auto = false;
    weapon.Fire();
    fixture.Frames(1);
    EXPECT_NEAR(fixture.CooldownRing().m_fillAmount, 1.0f / 60.0f, 0.02f) << "empty right after the shot";
    fixture.Frames(29);
    EXPECT_NEAR(fixture.CooldownRing().m_fillAmount, 0.5f, 0.02f);
    fixture.Frames(31);
    // 61 frames have passed since the shot. The fill climbs towards 1 during the cooldown, so
    // being ready needs its own case that drops it to 0; otherwise a full ring would stay on
    // screen.
    EXPECT_EQ(fixture.CooldownRing().m_fillAmount, 0.0f) << "ready: no ring";
    weapon.m_auto = true;
    weapon.Fire();
    fixture.Frames(10);
    // Ten frames into the new cooldown a ring would be a sixth full, so 0 here cannot come from
    // the timer.
    EXPECT_EQ(fixture.CooldownRing().m_fillAmount, 0.0f) << "automatic weapons show no ring";
    const Vec2 ring =
        fixture.HudCamera().WorldToScreenPoint(fixture.CooldownRing().GetTransform().Position()).XY();
    EXPECT_NEAR(Vec2::Distance(ring, RoundFixture::kScreenSize * 0.5f), 0.0f, 0.01f) << "on the player";
}

TEST(Compass, PointsFromThePlayerAtTheBoxAndInTheLastLevelAtTheWinZone) {
    RoundFixture fixture;
    fixture.Frames(1);
    // Away from the view's centre, as when the camera stops at an edge of the arena.
    fixture.Player().GetTransform().SetPosition({2.5f, -1.5f, 0.0f});
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    // Works out the angle at the moment of the call, from where the player and the target stand
    // then.
    auto expected = [&](const engine::SceneObject& target) {
        return game::Utils::Vector2ToDegrees(target.GetTransform().Position().XY() -
                                             fixture.Player().GetTransform().Position().XY());
    };
    EXPECT_FLOAT_EQ(fixture.Compass().GetTransform().Rotation(), expected(*fixture.Boxes().front()));
    // Two refreshes bring the round to its last level, where the win zone replaces the box as the
    // target.
    scene.LevelRefresh();
    scene.LevelRefresh();
    fixture.Frames(1);
    EXPECT_EQ(scene.Target(), &fixture.WinZone()) << "even while a box exists";
    EXPECT_FLOAT_EQ(fixture.Compass().GetTransform().Rotation(), expected(fixture.WinZone()));
}

TEST(PauseButton, LosingTheFocusOrUnpluggingThePadInUsePauses) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    fixture.Input().FocusLost();
    fixture.Frames(1);
    EXPECT_TRUE(scene.m_paused);
    scene.Unpause();

    // The key press makes the keyboard the device in use. Pad 9 is plugged in and removed without
    // any input of its own, so its removal must not pause.
    fixture.Input().KeyDown(SDL_SCANCODE_W);
    fixture.Input().GamepadAdded(9);
    fixture.Frames(1);
    fixture.Input().GamepadRemoved(9);
    fixture.Frames(1);
    EXPECT_FALSE(scene.m_paused) << "a pad nobody played with";
    // A press on this pad makes it the device in use, and only then does removing it count as
    // losing the controls.
    fixture.Input().GamepadButton(RoundFixture::kPad, SDL_CONTROLLER_BUTTON_A, true);
    fixture.Frames(1);
    fixture.Input().GamepadRemoved(RoundFixture::kPad);
    fixture.Frames(1);
    EXPECT_TRUE(scene.m_paused) << "the pad in use went away";
}

TEST(PauseButton, WithAutoPauseOffLosingTheFocusDoesNotPauseButUnpluggingThePadStillDoes) {
    RoundFixture fixture;
    // The setting covers the loss of focus only; a pad that disappears still has to pause, since
    // the player can no longer steer.
    game::GameSettings::Of(fixture.World()).m_pauseOnFocusLoss = 0;
    fixture.Frames(1);
    fixture.Input().FocusLost();
    fixture.Frames(1);
    EXPECT_FALSE(fixture.Scene().m_paused);
    fixture.Input().GamepadButton(RoundFixture::kPad, SDL_CONTROLLER_BUTTON_A, true);
    fixture.Frames(1);
    fixture.Input().GamepadRemoved(RoundFixture::kPad);
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Scene().m_paused);
}

TEST(PauseButton, EachPauseAndResumeIsAnEventWhateverItsCause) {
    RoundFixture fixture;
    fixture.Frames(1);
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(1);
    fixture.Input().FocusLost(); // while already paused: no second pause
    fixture.Frames(1);
    fixture.Scene().Unpause();
    // The second call finds the game already running and must not report another resume.
    fixture.Scene().Unpause();
    fixture.Input().FocusLost();
    fixture.Frames(1);
    std::vector<std::string> pauses;
    for (const std::string& name : fixture.Game().EventNames()) {
        if (name == "paused" || name == "resumed") {
            pauses.push_back(name);
        }
    }
    // The tap gives "paused", the loss of focus during the pause nothing, the first Unpause
    // "resumed", the second nothing, and the last loss of focus "paused" again.
    EXPECT_EQ(pauses, (std::vector<std::string>{"paused", "resumed", "paused"}));
}

TEST(PauseButton, CancelPausesAndResumesButNotOnceThePlayerDied) {
    RoundFixture fixture;
    fixture.Frames(1);
    game::GameSceneManager& scene = fixture.Scene();
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(1);
    EXPECT_TRUE(scene.m_paused);
    EXPECT_TRUE(fixture.PauseMenu().IsActiveSelf());
    EXPECT_EQ(fixture.World().GetTime().TimeScale(), 0.0f);
    // The time scale is 0 now, so the button has to be handled without game time passing, or the
    // pause could never be left this way.
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(1);
    EXPECT_FALSE(scene.m_paused);
    EXPECT_FALSE(fixture.PauseMenu().IsActiveSelf());

    fixture.KillPlayer();
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(1);
    EXPECT_FALSE(scene.m_paused) << "the game-over wait ignores the button";
    // The game-over screen appears only after a wait, so the button is tried twice: once during
    // the wait and once with the screen open.
    fixture.Frames(60);
    ASSERT_TRUE(fixture.GameOverScreen().GetObject().IsActiveSelf());
    fixture.Input().Tap(SDL_SCANCODE_ESCAPE);
    fixture.Frames(1);
    EXPECT_FALSE(scene.m_paused);
    EXPECT_FALSE(fixture.PauseMenu().IsActiveSelf());
}

} // namespace
