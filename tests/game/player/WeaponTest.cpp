/*
 * Tests what a weapon does with one call of Fire: the shots sent per muzzle, their spread, the
 * cooldown between shots, the sound, the camera shakes and the delayed volley of the magnifier.
 * The firing tests build their weapon in code through AddWeapon, call Fire, advance whole frames
 * with the fixture and count what came out. Shots are read back from the object pools by name, so
 * the weapon and ActiveShots have to use the same projectile. The last test needs no weapon object
 * and feeds broken templates to the loader instead.
 */
#include "game/player/Weapon.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"
#include "game/player/Magnifier.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "tests/support/CombatFixture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vec2;
using testing_support::CombatFixture;

// Used both as the projectile of each weapon built here and as the pool name that is searched; if
// the two differed, the counts of shots would be 0.
constexpr const char* kShot = "Projectile_Player";

// A weapon built in code with one muzzle per entry of muzzles: {position, rotation}.
template <class W = game::Weapon>
W& AddWeapon(CombatFixture& fixture, std::vector<std::pair<Vec2, float>> muzzles) {
    engine::World& world = fixture.World();
    // Created inactive, so that the weapon's fields and muzzles are in place before the object is
    // switched on in the last step.
    SceneObject& object = world.CreateObject("Gun", nullptr, false);
    W& weapon = object.AddComponent<W>();
    weapon.m_projectile = kShot;
    weapon.m_sfxName = "Fire_Laser";
    for (size_t i = 0; i < muzzles.size(); ++i) {
        SceneObject& muzzle = world.CreateObject("Muzzle" + std::to_string(i), &object);
        muzzle.GetTransform().SetPosition(engine::Vec3{muzzles[i].first});
        muzzle.GetTransform().SetRotation(muzzles[i].second);
        weapon.m_sources.emplace_back(&muzzle);
    }
    object.SetActive(true);
    return weapon;
}

// A pool also keeps instances that wait for reuse, and a slot may be empty, so only filled slots
// whose object is active in the hierarchy count. The result is in pool order.
std::vector<SceneObject*> ActiveShots(const CombatFixture& fixture) {
    std::vector<SceneObject*> shots;
    for (const auto& pool : game::ObjectPooler::Of(fixture.World()).m_pooler->m_pools) {
        if (pool.m_name != kShot) {
            continue;
        }
        for (const auto& instance : pool.m_pool) {
            if (instance && instance->GetObject().IsActiveInHierarchy()) {
                shots.push_back(&instance->GetObject());
            }
        }
    }
    return shots;
}

int SoundCount(const CombatFixture& fixture, const std::string& name) {
    const auto sounds = fixture.Sounds();
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

struct SpreadCase {
    float spread;
};

class WeaponSpread : public testing::TestWithParam<SpreadCase> {};

TEST_P(WeaponSpread, EveryMuzzleSendsItsAmountEachWithinHalfTheSpreadOfItsAngle) {
    const float spread = GetParam().spread;
    CombatFixture fixture;
    // The muzzles stand about 2.8 units apart, so the place where a shot starts tells which muzzle
    // it left.
    const Vec2 east{2.0f, 0.0f};
    const Vec2 north{0.0f, 2.0f};
    auto& weapon = AddWeapon(fixture, {{east, 0.0f}, {north, 90.0f}});
    weapon.m_projectileAmount = 3;
    weapon.m_spread = spread;

    weapon.Fire();

    const auto shots = ActiveShots(fixture);
    // Two muzzles with an amount of 3 each: the amount counts per muzzle, not per weapon.
    ASSERT_EQ(shots.size(), 6u);
    int atEast = 0;
    int atNorth = 0;
    std::vector<float> deviations;
    for (SceneObject* shot : shots) {
        const Vec2 at = shot->GetTransform().Position().XY();
        const bool fromEast = Vec2::Distance(at, east) < 1e-4f;
        ASSERT_TRUE(fromEast || Vec2::Distance(at, north) < 1e-4f) << "a shot leaves at a muzzle";
        (fromEast ? atEast : atNorth) += 1;
        // Taking off the muzzle's own angle leaves the drawn part. It has to be a signed angle
        // around 0: a shot turned by -10 degrees may read back as 350, which would break the limit
        // of 15 that a spread of 30 allows.
        const float deviation =
            game::Utils::ConvertReflexAngle(shot->GetTransform().Rotation() - (fromEast ? 0.0f : 90.0f));
        EXPECT_LE(std::abs(deviation), spread * 0.5f + 1e-3f);
        deviations.push_back(deviation);
    }
    EXPECT_EQ(atEast, 3);
    EXPECT_EQ(atNorth, 3);
    std::sort(deviations.begin(), deviations.end());
    // unique drops only equal neighbours, hence the sort before it. With a spread of 0 one value
    // must remain, so all six deviations have to be exactly equal, not just close.
    const auto distinct = std::unique(deviations.begin(), deviations.end()) - deviations.begin();
    EXPECT_EQ(distinct, spread > 0.0f ? 6 : 1) << "each projectile draws its own deviation";
    EXPECT_EQ(SoundCount(fixture, "Fire_Laser"), 1) << "one sound per shot, not per projectile";
}

// The spread becomes part of the test's name, where only letters, digits and underscores are
// allowed. Whole numbers fit; a spread of 2.5 would bring in a dot.
INSTANTIATE_TEST_SUITE_P(Spreads, WeaponSpread, testing::Values(SpreadCase{30.0f}, SpreadCase{0.0f}),
                         [](const auto& tested) { return fmt::format("Spread{}", tested.param.spread); });

TEST(Weapon, CooldownRunsFromFullToEmptyAndThenTheNextShotLeaves) {
    CombatFixture fixture;
    auto& weapon = AddWeapon(fixture, {{{}, 0.0f}});
    // Two shots a second make a cooldown of 0.5 s, or 30 frames of 1/60 s, so half of it is left
    // after 15 frames.
    weapon.m_fireRate = 2.0f;

    EXPECT_FLOAT_EQ(weapon.GetCooldownPercentage(), 0.0f) << "a new weapon is ready";
    weapon.Fire();
    EXPECT_FLOAT_EQ(weapon.GetCooldownPercentage(), 1.0f);
    weapon.Fire();
    EXPECT_EQ(ActiveShots(fixture).size(), 1u) << "no shot while cooling down";

    fixture.Frames(15); // 0.25 s
    EXPECT_NEAR(weapon.GetCooldownPercentage(), 0.5f, 1e-4f);
    fixture.Frames(15); // 0.5 s
    // Compared exactly because thirty float steps of 1/60 s need not add up to 0.5; the timer has
    // to be held at 0 rather than end slightly beside it.
    EXPECT_EQ(weapon.m_coolDown, 0.0f) << "the cooldown stops at exactly 0";
    weapon.Fire();
    EXPECT_EQ(ActiveShots(fixture).size(), 2u);
}

TEST(Weapon, ShotsShakeTheCameraOnlyWithAShakeDuration) {
    CombatFixture fixture;
    auto& steady = AddWeapon(fixture, {{{}, 0.0f}});
    steady.Fire();
    EXPECT_TRUE(fixture.Scene().Hud()->m_cameraShakes.empty());

    // A second weapon rather than a changed first one, since the first is still cooling down and
    // another Fire on it would send nothing.
    auto& heavy = AddWeapon(fixture, {{{}, 0.0f}});
    heavy.m_cameraShakeDuration = 0.2f;
    heavy.m_cameraShakeIntensity = 0.3f;
    heavy.Fire();
    ASSERT_EQ(fixture.Scene().Hud()->m_cameraShakes.size(), 1u);
    EXPECT_FLOAT_EQ(fixture.Scene().Hud()->m_cameraShakes[0].m_intensity, 0.3f);
}

TEST(Magnifier, ChargesThenFiresItsVolleyFollowingTheAimWithOneSoundAndAShakePerLaser) {
    CombatFixture fixture;
    auto& magnifier = AddWeapon<game::Magnifier>(fixture, {{{}, 0.0f}});
    magnifier.m_cameraShakeDuration = 5.0f; // outlasts the volley, so every shake can be counted
    SceneObject& muzzle = *magnifier.m_sources[0].Get();
    const double pressedAt = fixture.World().GetTime().GameTime();

    // Fire only starts the volley here; the lasers leave during the frames that follow, so the
    // loop has to watch for them.
    magnifier.Fire();
    std::vector<double> laserTimes;
    size_t shots = 0;
    // 90 frames are 1.5 s, long enough for the last laser at 1.1 s and for a wrongly started
    // seventh to show up. The muzzle turns to the frame's number before the frame runs, so a
    // laser's rotation tells in which frame it left.
    for (int frame = 0; frame < 90; ++frame) {
        muzzle.GetTransform().SetRotation(static_cast<float>(frame)); // the aim turns during the volley
        // Frame 40 is about 0.67 s after the press, in the middle of the volley.
        if (frame == 40) {
            magnifier.Fire(); // still cooling down (1 s): no second volley
        }
        fixture.Frames(1);
        const auto active = ActiveShots(fixture);
        // A higher count than in the frame before marks a laser leaving. This relies on lasers
        // leaving in separate frames and on the newest one being last in pool order.
        if (active.size() > shots) {
            laserTimes.push_back(fixture.World().GetTime().GameTime() - pressedAt);
            EXPECT_NEAR(active.back()->GetTransform().Rotation(), static_cast<float>(frame), 1e-3f)
                << "the laser leaves along the muzzle as it stands now";
        }
        shots = active.size();
    }

    const double frame = 1.0 / 60.0;
    ASSERT_EQ(laserTimes.size(), 6u);
    // A laser can appear only when a frame runs, so each one may be up to a frame, about 0.017 s,
    // later than its due time. The first is due at 0.5 s and the last at 1.1 s.
    EXPECT_GE(laserTimes.front(), 0.5 - 1e-6);
    EXPECT_LT(laserTimes.front(), 0.5 + frame + 1e-6);
    EXPECT_GE(laserTimes.back(), 1.1 - 1e-6);
    EXPECT_LT(laserTimes.back(), 1.1 + frame + 1e-6);
    EXPECT_EQ(fixture.Scene().Hud()->m_cameraShakes.size(), 6u);
    EXPECT_EQ(SoundCount(fixture, "Fire_Laser"), 1);
}

TEST(Magnifier, PausedTimeHoldsTheVolley) {
    CombatFixture fixture;
    auto& magnifier = AddWeapon<game::Magnifier>(fixture, {{{}, 0.0f}});
    magnifier.Fire();
    fixture.World().GetTime().SetTimeScale(0.0f);
    // Two seconds of frames, four times the charge, during which the game's clock stands still.
    fixture.Frames(120);
    EXPECT_TRUE(ActiveShots(fixture).empty());
    fixture.World().GetTime().SetTimeScale(1.0f);
    // 31 frames are about 0.517 s: just past the 0.5 s charge, with one frame to spare for
    // rounding, and too early for the second laser.
    fixture.Frames(31);
    EXPECT_EQ(ActiveShots(fixture).size(), 1u);
}

TEST(Weapon, AFireRateOfZeroOrLessIsALoadError) {
    testing_support::TestGame testGame;
    for (const char* rate : {"0", "-2"}) {
        const auto json = engine::Json::parse(
            std::string(R"({"components": [{"type": "Weapon", "m_fireRate": )") + rate + "}]}");
        try {
            testGame.Assets().AddTemplate("Broken", json, "templates/Broken.json");
            // FAIL leaves the test at once, so an accepted rate of 0 means that -2 is no longer
            // tried.
            FAIL() << "m_fireRate " << rate << " was accepted";
        } catch (const engine::DataError& error) {
            // The error has to lead to the exact spot: the template's file, then the field in the
            // first entry of the components array.
            EXPECT_EQ(error.File(), "templates/Broken.json");
            EXPECT_EQ(error.Path(), "/components/0/m_fireRate");
            EXPECT_NE(std::string(error.what()).find("greater than 0"), std::string::npos) << error.what();
        }
    }
}

} // namespace
