/*
 * Runs boss fights frame by frame and checks what their attack cycles leave behind, such as
 * bullets, minions, markers, lasers and teleports, then puts the landing-spot search to hand-made
 * arenas. A boss test builds a fixture with the player in place, sets the mode or level, spawns
 * the boss and steps frames. Where the two stand decides the kind of cycle: a few units apart the
 * boss attacks in sight, in opposite corners it takes its out-of-sight action. Frame counts add up
 * within a test, so changing one step shifts the checks after it.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/bosses/BossGrallo.h"
#include "game/bosses/BossOmbrin.h"
#include "game/bosses/BossTessik.h"
#include "game/bosses/LandingSpot.h"
#include "game/bosses/LaserTessik.h"
#include "game/combat/HomingProjectile.h"
#include "game/core/ObjectPooler.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/PhysicsFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testing_support::EnemyFixture;

constexpr int kFramesPerSecond = 60;
// The cast truncates, so the added half rounds to the nearest frame: 2.5 / 1.5 seconds gives 100
// frames. This holds only for durations that are not negative.
int Seconds(float seconds) {
    return static_cast<int>(seconds * kFramesPerSecond + 0.5f);
}

// The arena as the current level's spawn rectangle, as a stage has it.
void SetLevelArea(EnemyFixture& fixture, Vec2 low, Vec2 high) {
    // Both lists get a single entry, so this describes the current level only while the scene's
    // level index is 0.
    fixture.Combat().Scene().m_boxSpawnBoundsBottomLeft = {low};
    fixture.Combat().Scene().m_boxSpawnBoundsTopRight = {high};
}

// The figures fit a speed step of 0.1 a volley. In normal mode 60 bullets in pairs make 30
// volleys, and 29 steps lead from 3.0 to 5.9; in hard mode 120 bullets in threes make 40 volleys,
// and 39 steps lead from 2.5 to 6.4.
struct SpiralCase {
    const char* name;
    bool hard;
    size_t bullets;
    float slowest;
    float fastest;
};

class GralloSpiral : public testing::TestWithParam<SpiralCase> {};

TEST_P(GralloSpiral, SpinsFromMuzzleZeroFasterWithEveryVolley) {
    const SpiralCase& spiral = GetParam();
    EnemyFixture fixture({0.0f, -4.0f});
    fixture.SetHardMode(spiral.hard);
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<game::BossGrallo>("Boss_Grallo", {0.0f, 4.0f});
    // A boss that stands still keeps its distance to the player, so the cycle cannot change kind
    // halfway through.
    boss.m_moveSpeed = 0.0f;
    // Read from the spawned boss, so one formula serves both modes.
    const float pause = 2.5f / boss.m_fireRateMult;
    // Stopping two frames short of the pause puts the first volley inside the recording, even if
    // it comes a frame early.
    fixture.Frames(Seconds(pause) - 2);
    // The spiral, then nothing on the second in-sight cycle in normal mode.
    const auto shots = fixture.FramesRecordingShots(Seconds(2.8f), boss.m_projectile);
    ASSERT_EQ(shots.size(), spiral.bullets);
    // The lambda compares speeds alone, and both results are iterators into the recording. The
    // size assertion above has to stay fatal, because on an empty recording they could not be
    // dereferenced.
    const auto [slowest, fastest] = std::minmax_element(
        shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.speed < b.speed; });
    EXPECT_NEAR(slowest->speed, spiral.slowest, 1e-3f);
    EXPECT_NEAR(fastest->speed, spiral.fastest, 1e-3f);
    // The pattern has already moved on when the spiral ends. In normal mode the silent cycle that
    // follows brings it back to 0, which the branch below confirms.
    EXPECT_EQ(boss.m_pattern, 1);
    if (!spiral.hard) {
        EXPECT_TRUE(fixture.FramesRecordingShots(Seconds(2.7f), boss.m_projectile).empty())
            << "the second cycle rests";
        EXPECT_EQ(boss.m_pattern, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GralloSpiral,
                         testing::Values(SpiralCase{"Double", false, 60, 3.0f, 5.9f},
                                         SpiralCase{"Triple", true, 120, 2.5f, 6.4f}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(GralloHoming, HardModeFiresEightHomingBulletsAVolleyFromTheSideMuzzles) {
    EnemyFixture fixture({0.0f, -4.0f});
    fixture.SetHardMode(true);
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<game::BossGrallo>("Boss_Grallo", {0.0f, 4.0f});
    boss.m_moveSpeed = 0.0f;
    // Starting at pattern 1 skips the spiral and goes straight to the second in-sight cycle, the
    // one that rests in normal mode.
    boss.m_pattern = 1;
    fixture.Frames(Seconds(2.5f / 1.5f) - 2);
    // Three frames are enough to catch the first volley and too few to reach the second.
    const auto first = fixture.FramesRecordingShots(3, boss.m_projectile);
    ASSERT_EQ(first.size(), 8u);
    for (const auto& shot : first) {
        EXPECT_GT(Vec2::Distance(shot.position, boss.BodyPosition()), 0.5f) << "never from the centre muzzle";
    }
    // A recorded shot does not tell whether it homes, so the pools are searched for live bullets
    // whose target is the player. The cast gives null for other pooled types, and the active check
    // leaves out idle instances.
    int homing = 0;
    for (const auto& pool : game::ObjectPooler::Of(fixture.World()).m_pooler->m_pools) {
        for (const auto& instance : pool.m_pool) {
            const auto* bullet = dynamic_cast<const game::HomingProjectile*>(instance.Get());
            homing += bullet != nullptr && bullet->GetObject().IsActiveSelf() &&
                      bullet->m_target.Get() == &fixture.GetPlayer().GetObject();
        }
    }
    EXPECT_EQ(homing, 8);
    // Eight bullets were recorded above, so 16 more make the second and third volleys.
    EXPECT_EQ(fixture.FramesRecordingShots(Seconds(2.0f), boss.m_projectile).size(), 16u) << "three volleys";
}

// The expected number never drops as the level rises, but it does not grow with each one: levels 0
// and 1 both call 3, and levels 3 and 5 both call 5.
struct MinionCase {
    int32_t level;
    int minions;
};

class BossMinions : public testing::TestWithParam<MinionCase> {};

TEST_P(BossMinions, OutOfSightTheBossCallsMoreMinionsAtHigherLevels) {
    const MinionCase& call = GetParam();
    for (const bool ombrin : {false, true}) {
        // Player and boss stand about 22.6 units apart on the diagonal, which makes the cycle an
        // out-of-sight one. Each boss gets a fresh fixture, so the minions of one are not counted
        // for the other.
        EnemyFixture fixture({8.0f, 8.0f});
        fixture.Combat().Scene().m_level = call.level;
        auto& boss =
            fixture.Combat().SpawnAs<game::Boss>(ombrin ? "Boss_Ombrin" : "Boss_Grallo", {-8.0f, -8.0f});
        boss.m_moveSpeed = 0.0f;
        fixture.Frames(Seconds(4.9f));
        const char* minion = ombrin ? "Enemy_Listener" : "Enemy_Chaser";
        EXPECT_EQ(fixture.Combat().ActiveCount(minion), call.minions) << minion;
        EXPECT_EQ(boss.m_pattern, 0) << "an out-of-sight cycle leaves the pattern alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BossMinions,
                         testing::Values(MinionCase{0, 3}, MinionCase{1, 3}, MinionCase{2, 4},
                                         MinionCase{3, 5}, MinionCase{5, 5}, MinionCase{6, 6}));

TEST(Tessik, TeleportsAfterEverySecondLaserAttackFarFromBothAndInsideTheLevel) {
    EnemyFixture fixture({0.0f, -3.0f});
    SetLevelArea(fixture, {-9.0f, -9.0f}, {9.0f, 9.0f});
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<game::BossTessik>("Boss_Tessik", {0.0f, 4.0f});
    const Vec2 start = boss.BodyPosition();
    // Checkpoints by total time: 1.7 s first laser out, 9.2 s still at the start, 9.7 s collider
    // off, 10.2 s landed, 10.6 s collider on again.
    fixture.Frames(Seconds(1.7f));
    EXPECT_EQ(fixture.Combat().ActiveCount("Laser_Boss"), 1) << "the first laser of the first attack";
    const engine::SceneObject* laser = fixture.World().Find("Laser_Boss");
    ASSERT_NE(laser, nullptr);
    // The aim is measured from the boss's first muzzle rather than from its body, since the beam
    // starts there.
    const Vec2 muzzle = boss.m_sources[0]->GetTransform().Position().XY();
    EXPECT_NEAR(laser->GetTransform().Rotation(), game::Utils::Vector2ToDegrees(Vec2{0.0f, -3.0f} - muzzle),
                0.5f)
        << "aimed at the player";
    EXPECT_EQ(boss.m_pattern, 1);
    fixture.Frames(Seconds(7.5f)); // the second attack ends at 9.2 s
    EXPECT_EQ(boss.BodyPosition(), start) << "no teleport yet";
    fixture.Frames(Seconds(0.5f)); // the collider goes off 0.67 s into the teleport
    EXPECT_FALSE(boss.m_collider->IsEnabled());
    fixture.Frames(Seconds(0.5f));
    const Vec2 landing = boss.BodyPosition();
    EXPECT_EQ(boss.m_pattern, 0);
    // The two minimum distances can be met together within the area: the corner (9, -9) is about
    // 15.8 from the spawn point and 10.8 from the player.
    EXPECT_GE(Vec2::Distance(landing, start), 10.0f);
    EXPECT_GE(Vec2::Distance(landing, {0.0f, -3.0f}), 6.0f);
    EXPECT_TRUE(landing.x >= -9.0f && landing.x <= 9.0f && landing.y >= -9.0f && landing.y <= 9.0f)
        << "inside the level: " << landing.x << ", " << landing.y;
    fixture.Frames(Seconds(0.4f));
    EXPECT_TRUE(boss.m_collider->IsEnabled());
}

TEST(Tessik, OutOfSightTheRingClosesOnWhereThePlayerIsWhenItFires) {
    EnemyFixture fixture({8.0f, 8.0f});
    auto& boss = fixture.Combat().SpawnAs<game::BossTessik>("Boss_Tessik", {-8.0f, -8.0f});
    fixture.Frames(Seconds(1.7f));
    ASSERT_NE(boss.m_target.Get(), nullptr);
    EXPECT_TRUE(boss.m_target->IsActiveSelf());
    // The player moves; the marker follows and the ring forms around the new place.
    fixture.GetPlayer().GetTransform().SetPosition(Vec2{6.0f, 2.0f});
    // The player moved after the marker appeared and before the ring fired, so a ring around the
    // old place (8, 8) would fail the distance check below.
    const auto shots = fixture.FramesRecordingShots(Seconds(1.5f), boss.m_projectile);
    ASSERT_EQ(shots.size(), 12u);
    for (const auto& shot : shots) {
        EXPECT_NEAR(Vec2::Distance(shot.position, {6.0f, 2.0f}), 5.0f, 0.05f);
    }
    // Once the ring has fired, the boss no longer holds its marker.
    EXPECT_EQ(boss.m_target.Get(), nullptr);
}

TEST(Tessik, DyingWithAMarkerOutReleasesIt) {
    EnemyFixture fixture({8.0f, 8.0f});
    auto& boss = fixture.Combat().SpawnAs<game::BossTessik>("Boss_Tessik", {-8.0f, -8.0f});
    fixture.Frames(Seconds(1.8f));
    // The plain pointer is kept because the boss clears its own reference on death, and the marker
    // must still be inspected afterwards.
    engine::SceneObject* marker = boss.m_target.Get();
    ASSERT_NE(marker, nullptr);
    // No frame runs between the damage and the checks, so the marker has to be released within
    // this call.
    boss.Damage(10000, {0.0f, 0.0f}, false);
    EXPECT_FALSE(marker->IsActiveSelf());
    EXPECT_EQ(boss.m_target.Get(), nullptr);
}

TEST(LaserTessik, BurstsIntoARingWhereItHits) {
    for (const bool hard : {false, true}) {
        EnemyFixture fixture({0.0f, -8.0f});
        fixture.SetHardMode(hard);
        fixture.GetPlayer().m_invincible = true;
        auto& boss = fixture.Combat().SpawnAs<game::BossTessik>("Boss_Tessik", {-8.0f, 8.0f});
        auto& laser = fixture.Combat().SpawnAs<game::LaserTessik>("Laser_Boss", {0.0f, 0.0f}, 0.0f);
        // The boss is assigned before the first frame, because a laser without one withdraws
        // during its warning.
        laser.m_boss = &boss;
        const auto shots = fixture.FramesRecordingShots(Seconds(1.0f), laser.m_ringBullet);
        ASSERT_EQ(shots.size(), hard ? 30u : 20u) << (hard ? "hard" : "normal");
        for (const auto& shot : shots) {
            // The tolerance of 0.1 leaves room for a bullet that has already moved a little when
            // it is recorded.
            EXPECT_NEAR(Vec2::Distance(shot.position, laser.m_hitPosition), 1.0f, 0.1f);
        }
        EXPECT_NEAR(laser.m_hitPosition.x, 10.0f, 1e-3f) << "the beam ends at the east wall";
    }
}

TEST(LaserTessik, StillWarningItWithdrawsWhenItsBossIsGoneOrNeverSet) {
    // In the first round the boss exists but is not assigned to the laser, and a single frame is
    // enough to withdraw it. In the second the laser outlasts five frames and goes only after the
    // boss dies.
    for (const bool withBoss : {false, true}) {
        EnemyFixture fixture({0.0f, -8.0f});
        fixture.GetPlayer().m_invincible = true;
        auto& boss = fixture.Combat().SpawnAs<game::BossTessik>("Boss_Tessik", {-8.0f, 8.0f});
        auto& laser = fixture.Combat().SpawnAs<game::LaserTessik>("Laser_Boss", {0.0f, 0.0f}, 0.0f);
        if (withBoss) {
            laser.m_boss = &boss;
            fixture.Frames(5);
            EXPECT_TRUE(laser.GetObject().IsActiveSelf());
            boss.Damage(10000, {0.0f, 0.0f}, false);
            fixture.Frames(Seconds(1.5f)); // the boss's death plays out
        } else {
            fixture.Frames(1);
        }
        EXPECT_FALSE(laser.GetObject().IsActiveSelf());
        EXPECT_EQ(fixture.Combat().ActiveCount(laser.m_ringBullet), 0) << "it never fired";
    }
}

TEST(LandingSpot, StaysInsideTheLevelAndClearOfWallsAndGivesUpWhenNothingFits) {
    EnemyFixture fixture;
    SetLevelArea(fixture, {-9.0f, -9.0f}, {0.0f, 5.0f});
    testing_support::AddWall(fixture.World(), "Block", {-5.0f, 0.0f}, {4.0f, 4.0f});
    testing_support::AddWall(fixture.World(), "Gate", {-5.0f, 4.0f}, {8.0f, 1.0f}, "Bound");
    const game::GameSceneManager* scene = &fixture.Combat().Scene();
    // The search is centred inside the block and reaches 20 units, well past the level, so both
    // walls and bounds have to reject candidates.
    const game::LandingSpot search{{-5.0f, 0.0f}, 20.0f};
    // Fifty calls with the same arguments must all pass, which holds the result to the rules and
    // not to one expected point.
    for (int i = 0; i < 50; ++i) {
        const auto spot = search.Find(fixture.World(), scene);
        ASSERT_TRUE(spot.has_value());
        EXPECT_TRUE(spot->x >= -9.0f && spot->x <= 0.0f) << "x inside the level: " << spot->x;
        EXPECT_TRUE(spot->y >= -9.0f && spot->y <= 5.0f) << "y inside the level: " << spot->y;
        // The block's half size of 2 plus a clearance of 0.5 gives 2.5 on both axes. The gate
        // below is widened in the same way, from 0.5 to 1.0 in height and from -9..-1 to
        // -9.5..-0.5 in x.
        EXPECT_FALSE(std::abs(spot->x + 5.0f) < 2.5f && std::abs(spot->y) < 2.5f) << "inside the block";
        EXPECT_FALSE(std::abs(spot->y - 4.0f) < 1.0f && spot->x > -9.5f && spot->x < -0.5f) << "on the gate";
    }
    // A caller's condition that refuses everything gives an empty result, not a spot that breaks
    // the condition.
    EXPECT_FALSE(search.Find(fixture.World(), scene, [](Vec2) { return false; }).has_value());
}

// Three levels side by side, of different heights, the second one current.
void SetThreeLevels(EnemyFixture& fixture) {
    game::GameSceneManager& scene = fixture.Combat().Scene();
    // Entries of the two lists belong together by index. The levels are separated by gaps two
    // units wide, from -1 to 1 and from 9 to 11.
    scene.m_boxSpawnBoundsBottomLeft = {{-9.0f, -4.0f}, {1.0f, -8.0f}, {11.0f, -8.0f}};
    scene.m_boxSpawnBoundsTopRight = {{-1.0f, 4.0f}, {9.0f, 8.0f}, {19.0f, 8.0f}};
    scene.m_level = 1;
}

TEST(LandingSpot, ReachesEveryLevelUpToTheCurrentOneOnBothAxes) {
    EnemyFixture fixture;
    SetThreeLevels(fixture);
    // A point counts only if a single rectangle holds it on both axes, edges included. (-5, 6) has
    // an x from the first level and a y that only the second allows, so it is refused; (15, 0)
    // lies in the third rectangle, whose index 2 is past the current level 1.
    const struct {
        Vec2 point;
        bool inReach;
        const char* what;
    } cases[] = {
        {{-5.0f, 0.0f}, true, "an earlier level"},
        {{-1.0f, 4.0f}, true, "an earlier level's corner"},
        {{-5.0f, 6.0f}, false, "above an earlier level, though within the current one's height"},
        {{-5.0f, -4.5f}, false, "below an earlier level"},
        {{-9.5f, 0.0f}, false, "left of the first level"},
        {{0.0f, 0.0f}, false, "between two levels"},
        {{5.0f, 7.5f}, true, "the current level"},
        {{5.0f, 8.5f}, false, "above the current level"},
        {{15.0f, 0.0f}, false, "a level beyond the mist"},
    };
    for (const auto& tested : cases) {
        EXPECT_EQ(game::LandingSpot::InReach(&fixture.Combat().Scene(), tested.point), tested.inReach)
            << tested.what;
    }
}

TEST(LandingSpot, WhereNoCandidateFitsItTakesTheFreeSpotNearestTheCentre) {
    EnemyFixture fixture;
    SetThreeLevels(fixture);
    testing_support::AddWall(fixture.World(), "Block", {-2.0f, 0.0f}, {2.0f, 2.0f});
    // Every candidate falls between the first two levels. Of the two nearest spots of the area, the
    // first level's edge is blocked; the second level's is free.
    const game::LandingSpot search{{0.0f, 0.0f}, 0.5f, 0.0f};
    const auto spot = search.Find(fixture.World(), &fixture.Combat().Scene());
    ASSERT_TRUE(spot.has_value());
    EXPECT_NEAR(spot->x, 1.0f, 1e-4f);
    EXPECT_NEAR(spot->y, 0.0f, 1e-4f);
    // Refused by the caller near the centre, the nearest accepted free spot is taken.
    const auto far = search.Find(fixture.World(), &fixture.Combat().Scene(),
                                 [](Vec2 candidate) { return candidate.x <= -5.0f; });
    ASSERT_TRUE(far.has_value());
    EXPECT_NEAR(far->x, -5.0f, 1e-4f);
    EXPECT_NEAR(far->y, 0.0f, 1e-4f);
}

} // namespace
