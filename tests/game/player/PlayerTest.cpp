/*
 * Drives the player through simulated input or direct calls and checks firing, aiming, walking,
 * life icons, weapon boxes and death. Each test builds its own PlayerFixture, which holds the
 * world, the scene controller, the crosshair and the input. Nothing moves until Frames is called,
 * at 60 frames a second, so the frame counts below are chosen from the times being tested. Aiming
 * and weapon boxes are parameterised, with a small struct for each case.
 */
#include "game/player/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/player/ButtonListener.h"
#include "game/player/Weapon.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using engine::SceneObject;
using engine::Vec2;
using game::Player;
using testing_support::PlayerFixture;

// Weapon table entries the tests use.
constexpr int32_t kPistol = 0; // fires 4 shots a second
// Fires its lasers with a delay, so some are still to come when the weapon is swapped.
constexpr int32_t kMagnifier = 3;
constexpr int32_t kMine = 6; // stays level

// The player refers to the object that carries the sprite; the renderer is a component on it.
engine::SpriteRenderer& BodySprite(Player& player) {
    return *player.m_spriteRenderer->GetComponent<engine::SpriteRenderer>();
}

TEST(Player, HoldingFireShootsInThePressFrameAndThenEveryCooldown) {
    PlayerFixture fixture;
    // The expected frames rest on this rate: 4 shots a second are one every 0.25 s, or 15 frames.
    ASSERT_FLOAT_EQ(fixture.GetPlayer().m_weapon->m_fireRate, 4.0f);
    fixture.Input().MouseButton(0, true);
    std::vector<int> shotFrames;
    int shots = 0;
    for (int frame = 0; frame <= 60; ++frame) {
        fixture.Frames(1);
        // A shot is noticed by a rise in the number of active ones. The count may also fall when a
        // shot ends, so it is stored anew each frame.
        const int now = fixture.ActiveCount("Projectile_Player");
        if (now > shots) {
            shotFrames.push_back(frame);
        }
        shots = now;
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 15, 30, 45, 60})) << "every 0.25 s at 60 frames a second";

    // The next shots would be due at frames 75 and 90. Both lie within these 40 frames, so a fire
    // that did not stop would raise the count above 5.
    fixture.Input().MouseButton(0, false);
    fixture.Frames(40);
    EXPECT_EQ(fixture.MadeCount("Projectile_Player"), 5u) << "releasing stops the fire";
}

TEST(ButtonListener, TheCrosshairShowsOnlyWhileFireIsHeld) {
    PlayerFixture fixture;
    fixture.Frames(1);
    EXPECT_FALSE(fixture.Crosshair().IsActiveSelf()) << "hidden from the start";
    fixture.Input().MouseButton(0, true);
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Crosshair().IsActiveSelf());
    fixture.Input().MouseButton(0, false);
    fixture.Frames(1);
    EXPECT_FALSE(fixture.Crosshair().IsActiveSelf());
}

// One aim and the picture it should give. The body is mirrored left to right, the weapon top to
// bottom.
struct AimCase {
    const char* name;
    int32_t weapon;
    Vec2 crosshair; // relative to the player
    bool bodyMirrored;
    bool weaponMirrored;
    // In degrees, counterclockwise from the right; below the horizontal it is negative.
    float pivotRotation;
};

class PlayerAim : public testing::TestWithParam<AimCase> {};

TEST_P(PlayerAim, FacesTheCrosshair) {
    const AimCase& c = GetParam();
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    player.EquipWeapon(c.weapon, false);
    // The player stands away from the origin, so an aim taken from the crosshair's world position
    // would be wrong. In the Left case the crosshair is at (-1, -1): seen from the player that is
    // 180 degrees, seen from the origin -135.
    player.GetTransform().SetPosition(engine::Vec3{2.0f, -1.0f, 0.0f});
    fixture.Crosshair().GetTransform().SetPosition(engine::Vec3{Vec2{2.0f, -1.0f} + c.crosshair});

    fixture.Frames(1);

    EXPECT_EQ(BodySprite(player).m_flipX, c.bodyMirrored);
    // A weapon turned to the left would be upside down, so its picture is flipped in y. A weapon
    // that stays level is not turned and needs no flip.
    EXPECT_EQ(player.m_weapon->m_spriteRenderer->m_flipY, c.weaponMirrored);
    EXPECT_NEAR(player.m_weaponPivot->GetTransform().Rotation(), c.pivotRotation, 1e-3f);
    EXPECT_NEAR(player.m_weapon->GetTransform().Rotation(), c.pivotRotation, 1e-3f)
        << "the weapon sits level on the pivot";
}

// Straight above, with x at 0, counts as facing right. The two kMine cases aim steeply but expect
// a rotation of 0: only the body follows the side the crosshair is on.
const AimCase kAimCases[] = {
    {"Right", kPistol, {3.0f, 3.0f}, false, false, 45.0f},
    {"Left", kPistol, {-3.0f, 0.0f}, true, true, 180.0f},
    {"BelowLeft", kPistol, {-2.0f, -2.0f}, true, true, -135.0f},
    {"StraightAbove", kPistol, {0.0f, 2.0f}, false, false, 90.0f},
    {"LevelWeaponLeft", kMine, {-2.0f, -2.0f}, true, false, 0.0f},
    {"LevelWeaponAbove", kMine, {0.5f, 4.0f}, false, false, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlayerAim, testing::ValuesIn(kAimCases),
                         [](const testing::TestParamInfo<AimCase>& tested) { return tested.param.name; });

TEST(Player, WalksAtItsSpeedWhileTheStickIsHeldAndStopsAtOnce) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    fixture.Input().KeyDown(SDL_SCANCODE_D);
    fixture.Frames(30); // 0.5 s: 25 physics steps of 0.02 s
    // The tolerance allows for a physics step more or less, since frames of 1/60 s and steps of
    // 0.02 s do not line up.
    EXPECT_NEAR(player.m_rb->Position().x, player.m_moveSpeed * 0.5f, 0.05f);
    EXPECT_NEAR(player.m_rb->Position().y, 0.0f, 1e-4f);
    EXPECT_EQ(player.m_moveDirection, (Vec2{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(player.m_animator->GetComponent<engine::Animator>()->GetFloat("moveSpeed"), 1.0f);

    fixture.Input().KeyUp(SDL_SCANCODE_D);
    // Two frames last 0.033 s, longer than one physics step, so the release has reached the body
    // before the position is noted.
    fixture.Frames(2);
    const float stoppedAt = player.m_rb->Position().x;
    fixture.Frames(10);
    EXPECT_FLOAT_EQ(player.m_rb->Position().x, stoppedAt) << "no drift after the stick is released";
    EXPECT_FLOAT_EQ(player.m_animator->GetComponent<engine::Animator>()->GetFloat("moveSpeed"), 0.0f);
}

TEST(Player, DoesNotMoveWhilePausedOrDead) {
    // A fresh fixture for each state, so that neither flag can hide the effect of the other.
    for (const bool dead : {false, true}) {
        PlayerFixture fixture;
        Player& player = fixture.GetPlayer();
        if (dead) {
            // Only the flag is set, with no damage dealt, so the check is about the flag itself
            // and not about the death sequence.
            player.m_dead = true;
        } else {
            fixture.Scene().m_paused = true; // time still runs: only the paused flag holds the player
        }
        fixture.Input().KeyDown(SDL_SCANCODE_W);
        fixture.Frames(20);
        EXPECT_EQ(player.m_rb->Position(), (Vec2{})) << (dead ? "dead" : "paused");
    }
}

// Stopped time and the paused flag are tried one at a time, as each has to hold the fire back by
// itself.
TEST(Player, AHeldFireButtonShootsNothingWhilePaused) {
    for (const bool timeStopped : {true, false}) {
        PlayerFixture fixture;
        fixture.Frames(1);
        if (timeStopped) {
            fixture.World().GetTime().SetTimeScale(0.0f);
        } else {
            fixture.Scene().m_paused = true;
        }
        // Sets the button's state directly, past the input devices, so the block has to be in the
        // firing and not in the reading of the mouse.
        fixture.GetPlayer().fireButton->isFire = true; // held, from whatever device
        fixture.Frames(30);
        EXPECT_EQ(fixture.MadeCount("Projectile_Player"), 0u) << (timeStopped ? "time stopped" : "paused");
        EXPECT_TRUE(fixture.Scene().Hud()->m_cameraShakes.empty()) << "no shake queued for later";

        fixture.World().GetTime().SetTimeScale(1.0f);
        fixture.Scene().m_paused = false;
        fixture.Frames(1);
        // Exactly one shot: the 30 held frames would have been time for two, and these must not be
        // made up for.
        EXPECT_EQ(fixture.MadeCount("Projectile_Player"), 1u) << "held on, it fires once the game goes on";
    }
}

TEST(Player, InvincibilityRunsDownInGameTimeOnly) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    player.InbinsibleTimeCount = 2.0f;
    fixture.World().GetTime().SetTimeScale(0.0f);
    fixture.Frames(60);
    EXPECT_FLOAT_EQ(player.InbinsibleTimeCount, 2.0f);
    fixture.World().GetTime().SetTimeScale(1.0f);
    // 30 frames are 0.5 s, so 2.0 becomes 1.5. The 120 frames after that are 2 s, more than is
    // left.
    fixture.Frames(30);
    EXPECT_NEAR(player.InbinsibleTimeCount, 1.5f, 1e-4f);
    fixture.Frames(120);
    EXPECT_LE(player.InbinsibleTimeCount, 0.0f);
    // One frame takes off about 0.017, so the counter passes 0 by less than a frame and then
    // stays.
    EXPECT_GT(player.InbinsibleTimeCount, -0.02f) << "it stops just below 0";
}

TEST(Player, LifeIconsShowLivesLeftLostAndNeverHad) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    ASSERT_EQ(player.m_maxHealth, 5);
    EXPECT_FLOAT_EQ(fixture.LifeIcon(5).m_color.a, 0.0f) << "an icon beyond the lives stays hidden";

    player.m_health = 3;
    // The health was set directly, so the icons have to be redrawn by hand.
    player.LifeIconReload();
    for (int i = 0; i < PlayerFixture::kLifeIcons; ++i) {
        // With 3 of 5 lives, icons 0 to 2 are opaque, 3 and 4 are faint and the rest are
        // invisible.
        const float expected = i < 3 ? 1.0f : (i < 5 ? 0.2f : 0.0f);
        EXPECT_FLOAT_EQ(fixture.LifeIcon(i).m_color.a, expected) << "icon " << i;
    }

    // 3 and 5 would make 8, but the health stops at 5. LifeRecovery redraws the icons itself; no
    // reload is called here.
    player.LifeRecovery(5);
    EXPECT_EQ(player.m_health, 5) << "capped at the lives";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fixture.LifeIcon(i).m_color, engine::Color::White()) << "icon " << i;
    }
}

TEST(Player, ANewRunShowsEveryLifeAgain) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    player.Damage(player.m_health, {1.0f, 0.0f}, false);
    player.LifeIconReload();
    ASSERT_FLOAT_EQ(fixture.LifeIcon(0).m_color.a, 0.2f);
    fixture.Frames(60); // the death sequence ends and deactivates the player
    // Activating the player again is the only step between the faint icons and the full ones, so
    // the refill hangs on it.
    player.GetObject().SetActive(true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fixture.LifeIcon(i).m_color, engine::Color::White()) << "icon " << i;
    }
    EXPECT_FLOAT_EQ(fixture.LifeIcon(5).m_color.a, 0.0f);
}

// The unlocked weapons by name, and the table indices a box may choose from. Index 0, the starting
// weapon, is not among them.
struct UnlockCase {
    const char* name;
    std::vector<std::string> unlocked;
    std::vector<int32_t> available;
};

class RandomWeapon : public testing::TestWithParam<UnlockCase> {};

TEST_P(RandomWeapon, ABoxHandsOutAnotherUnlockedWeaponButNeverTheFirst) {
    const UnlockCase& c = GetParam();
    PlayerFixture fixture(c.unlocked);
    Player& player = fixture.GetPlayer();
    EXPECT_EQ(player.m_availableWeaponIndices, c.available);

    int32_t previous = player.m_weaponIndex;
    // Unlike a plain pointer, this reference turns false once the object is destroyed, which is
    // checked after the loop.
    engine::Ref<game::Weapon> held = player.m_weapon;
    std::set<int32_t> handedOut;
    for (int box = 0; box < 8; ++box) {
        const int32_t index = player.EquipRandomAvailableWeapon();
        EXPECT_EQ(index, player.m_weaponIndex);
        // With one available weapon or none, a box changes nothing: the index stays 0 and the same
        // weapon object is kept.
        if (c.available.size() <= 1) {
            EXPECT_EQ(index, 0) << "the starting weapon stays";
            EXPECT_TRUE(player.m_weapon == held) << "the weapon object is not replaced";
        } else {
            // The new weapon must differ from the one in hand. With indices 2 and 5 the boxes
            // therefore alternate between them after the first, and eight boxes are sure to hand
            // out both.
            EXPECT_NE(index, previous) << "box " << box << " hands out a different weapon";
            handedOut.insert(index);
        }
        previous = index;
        fixture.Frames(1);
    }
    if (c.available.size() > 1) {
        EXPECT_EQ(handedOut, std::set<int32_t>(c.available.begin(), c.available.end()));
        EXPECT_FALSE(held) << "the weapon given up is destroyed";
        // Only the weapon in hand is left on the pivot, so swapping leaves no old ones behind.
        EXPECT_EQ(player.m_weaponPivot->GetTransform().Children().size(), 1u);
    }
    EXPECT_TRUE(fixture.Combat().Sounds().empty()) << "a box's weapon comes without the equip sound";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomWeapon,
    testing::Values(UnlockCase{"OnlyTheStartingWeapon", {"Weapon_Pistol"}, {}},
                    UnlockCase{"OneOther", {"Weapon_Pistol", "Weapon_Auto"}, {1}},
                    UnlockCase{"TwoOthers", {"Weapon_Pistol", "Weapon_Spread", "Weapon_Bomb"}, {2, 5}}),
    [](const testing::TestParamInfo<UnlockCase>& tested) { return tested.param.name; });

TEST(Player, SwappingTheWeaponDropsTheLasersNotYetFired) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    player.EquipWeapon(kMagnifier, false);
    player.m_weapon->Fire();
    // 33 frames are 0.55 s, just past the first laser. After the swap a further second passes
    // without another one, so the pending lasers went with the weapon.
    fixture.Frames(33); // the first laser leaves at 0.5 s
    ASSERT_EQ(fixture.MadeCount("Laser_Player"), 1u);
    player.EquipWeapon(kPistol, false);
    fixture.Frames(60);
    EXPECT_EQ(fixture.MadeCount("Laser_Player"), 1u);
}

// The player's object is inactive by the time the screen is due, so the delay has to run on the
// scene controller.
TEST(Player, DeathStartsTheGameOverOnTheControllerWhichOutlivesThePlayer) {
    PlayerFixture fixture;
    Player& player = fixture.GetPlayer();
    SceneObject& gameOverScreen = fixture.World().CreateObject("Game Over", nullptr, false);
    // Must be in place before the damage, since the death starts the countdown to this screen.
    fixture.Scene().Screens()->m_gameOverMenu = &gameOverScreen;

    player.Damage(player.m_health, {1.0f, 0.0f}, false);
    EXPECT_TRUE(fixture.Scene().m_gameOver);
    // 70 frames are 1.17 s, a little more than the 1 s delay.
    fixture.Frames(70);
    EXPECT_FALSE(player.GetObject().IsActiveInHierarchy()) << "the death sequence has ended";
    EXPECT_TRUE(gameOverScreen.IsActiveSelf()) << "the screen shows 1 s after the death";
}

} // namespace
