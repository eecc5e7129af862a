/*
 * Checks the behaviour enemies share: fire intervals and range, rebounds, contact damage, chasing,
 * line of sight and sprite facing. Tests drive a fixture frame by frame at 60 frames per second
 * and read the enemy's public fields and rigid body afterwards. Activation sets the fire timer, so
 * tests that change the mode or the variation respawn the enemy before reading it, while tests
 * that want a shot at once overwrite the timer instead. Random results are tested by their bounds
 * and by how far they scatter.
 */
#include "game/combat/Enemy.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyDevil.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/PhysicsFixtures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::Enemy;
using game::Utils;
using testing_support::EnemyFixture;
using Behaviour = game::Enemy::EnemyBehaviour;

// Re-activates an enemy as the pool would hand it out again.
void Respawn(Enemy& enemy) {
    // Both calls are needed: the timer is set on activation, and activating an object that is
    // already active would not count as a new life.
    enemy.GetObject().SetActive(false);
    enemy.GetObject().SetActive(true);
}

bool SpriteFlipped(const Enemy& enemy) {
    return enemy.m_spriteRenderer->GetComponent<engine::SpriteRenderer>()->m_flipX;
}

// The signed difference b - a in degrees, in -180..180.
float AngleBetween(float a, float b) {
    return Utils::ConvertReflexAngle(b - a);
}

TEST(Enemy, TheFireIntervalIsThreeSecondsOverTheRateAndShorterInHardMode) {
    EnemyFixture fixture;
    auto& enemy = fixture.AddEnemy<Enemy>({4.0f, 0.0f});
    EXPECT_FLOAT_EQ(enemy.m_fireTimer, 3.0f);
    fixture.SetHardMode(true);
    Respawn(enemy);
    // The base of 3 s at rate 1 is divided by the hard-mode factor: 3 / 1.5 = 2.
    EXPECT_FLOAT_EQ(enemy.m_fireTimer, 2.0f);
    EXPECT_FLOAT_EQ(enemy.m_projectileSpeedMult, 1.5f);

    // Back in normal mode the base is 3 s again, so a variation of 1 gives timers from 2 to 4.
    fixture.SetHardMode(false);
    enemy.m_fireIntervalVariation = 1.0f;
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        Respawn(enemy);
        shortest = std::min(shortest, enemy.m_fireTimer);
        longest = std::max(longest, enemy.m_fireTimer);
    }
    EXPECT_GE(shortest, 2.0f);
    EXPECT_LE(longest, 4.0f);
    // The two limits mark the outer tenths of the 2 to 4 range. With an even draw, 200 respawns
    // practically cannot miss either of them.
    EXPECT_LT(shortest, 2.2f) << "the variation spreads the interval both ways";
    EXPECT_GT(longest, 3.8f);
}

TEST(Enemy, AnIntervalDrawnAtOrBelowZeroNeverFires) {
    EnemyFixture fixture;
    auto& devil = fixture.AddEnemy<game::EnemyDevil>({8.0f, 0.0f});
    // A variation of 4 around 3 s draws from -1 to 7, so about one respawn in eight ends at or
    // below zero if the draw is even. The loop stops at the first such timer and keeps it.
    devil.m_fireIntervalVariation = 4.0f;
    for (int i = 0; i < 100 && devil.m_fireTimer > 0.0f; ++i) {
        Respawn(devil);
    }
    ASSERT_LE(devil.m_fireTimer, 0.0f)
        << "a variation beyond the base interval can draw a timer at or below 0";
    // Ten seconds is longer than the greatest possible draw of 7 s, so a timer that was still
    // counting would have fired by now.
    EXPECT_TRUE(fixture.FramesRecordingShots(600, EnemyFixture::kEnemyShot).empty());
    EXPECT_EQ(fixture.Played("Fire_Enemy"), 0);
}

struct RangeCase {
    const char* name;
    float playerX; // the enemy stands at x = -7.5
    bool fires;
};

class EnemyFireRange : public testing::TestWithParam<RangeCase> {};

TEST_P(EnemyFireRange, FiresOnlyBeyondTheLeastAndWithinTheGreatestRange) {
    EnemyFixture fixture({GetParam().playerX, 0.0f});
    auto& devil = fixture.AddEnemy<game::EnemyDevil>({-7.5f, 0.0f});
    devil.m_fireTimer = 0.01f;
    const auto shots = fixture.FramesRecordingShots(1, EnemyFixture::kEnemyShot);
    EXPECT_EQ(shots.size(), GetParam().fires ? 1u : 0u);
    EXPECT_EQ(fixture.Played("Fire_Enemy"), GetParam().fires ? 1 : 0);
    // The timer reads a full interval after the very frame in which it ran out, so an enemy out of
    // range waits another 3 s and does not fire the moment the player steps into range.
    EXPECT_NEAR(devil.m_fireTimer, 3.0f, 1e-4f) << "in range or not, the next interval starts";
}

// The positions are exact in binary, so the edge rows really test equality: 5 is excluded and 15
// included. Distance is taken from the body, not the muzzle half a unit to the right; from there
// 5.5 would shrink to 5 and not fire, and 15.5 would shrink to 15 and fire.
INSTANTIATE_TEST_SUITE_P(Distances, EnemyFireRange,
                         testing::Values(RangeCase{"TooClose", -3.0f, false},          // 4.5
                                         RangeCase{"AtTheLeastRange", -2.5f, false},   // exactly 5
                                         RangeCase{"JustBeyondTheLeast", -2.0f, true}, // 5.5
                                         RangeCase{"AtTheGreatestRange", 7.5f, true},  // exactly 15
                                         RangeCase{"TooFar", 8.0f, false}),            // 15.5
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(Enemy, AWandererLeavesAWallAtTheReboundAngleTurnedByAtMostHalfTheDeviation) {
    EnemyFixture fixture({0.0f, -9.0f});
    auto& enemy = fixture.AddEnemy<Enemy>({0.0f, 0.0f}, Behaviour::Aimless);
    enemy.m_moveSpeed = 4.0f;
    enemy.m_rb->SetVelocity(Utils::DegreesToVector2(30.0f) * 4.0f);

    std::vector<float> turns;
    Vec2 before = enemy.m_rb->Velocity();
    // Six rebounds are wanted, but 15 s is the limit; four are enough for the checks below.
    for (int frame = 0; frame < 900 && turns.size() < 6; ++frame) {
        fixture.Frames(1);
        const Vec2 after = enemy.m_rb->Velocity();
        // A wall flips one component; the mirror image of the way in is the plain rebound.
        const bool hitSide = (before.x > 0.0f) != (after.x > 0.0f);
        const bool hitTopOrBottom = (before.y > 0.0f) != (after.y > 0.0f);
        // Exactly one flipped component means one wall was hit. If both flip in the same frame the
        // enemy met a corner, which has no single mirror image, so that frame is skipped.
        if (hitSide != hitTopOrBottom) {
            // A body arriving at (3, 1) on a side wall has the plain rebound (-3, 1); the turn is
            // the angle from there to the velocity it really leaves with.
            const Vec2 mirror = hitSide ? Vec2{-before.x, before.y} : Vec2{before.x, -before.y};
            turns.push_back(AngleBetween(Utils::Vector2ToDegrees(mirror), Utils::Vector2ToDegrees(after)));
            EXPECT_NEAR(after.Length(), 4.0f, 0.05f) << "back at m_moveSpeed";
        }
        before = after;
    }
    ASSERT_GE(turns.size(), 4u);
    for (float turn : turns) {
        // The limit is half the deviation, 5 degrees, plus half a degree for what the physics step
        // adds.
        EXPECT_LE(std::abs(turn), 5.0f + 0.5f);
    }
    EXPECT_TRUE(std::any_of(turns.begin(), turns.end(), [](float turn) { return std::abs(turn) > 0.5f; }))
        << "the rebounds are turned at random";
}

TEST(Enemy, TouchingThePlayerHurtsOncePerTwoSecondsButAlwaysRefreshesTheLifeIcons) {
    EnemyFixture fixture;
    game::Player& player = fixture.GetPlayer();
    // Aimless enemies keep the velocity given to them, which makes both arrival times predictable.
    auto& first = fixture.AddEnemy<Enemy>({-3.0f, 0.0f}, Behaviour::Aimless);
    auto& second = fixture.AddEnemy<Enemy>({6.0f, 0.0f}, Behaviour::Aimless);
    for (Enemy* enemy : {&first, &second}) {
        enemy->m_moveSpeed = 4.0f;
    }
    first.m_rb->SetVelocity({4.0f, 0.0f});
    second.m_rb->SetVelocity({-4.0f, 0.0f});

    fixture.Frames(45); // the first arrives after about 0.6 s
    EXPECT_EQ(player.m_health, 2);
    // The 2 s of protection began about 0.15 s before this point, so more than 1.5 s must be left.
    // The second enemy arrives well inside that time.
    EXPECT_GT(player.InbinsibleTimeCount, 1.5f);
    EXPECT_EQ(fixture.Played("Player_Hurt"), 1) << "the player's hurt cry";
    // Icons are indexed from zero, so dropping from three lives to two dims icon 2.
    EXPECT_FLOAT_EQ(player.m_lifeIconColors[2].a, 0.2f);

    // A life lost some other way, not yet shown: the second contact redraws the icons.
    player.m_health = 1;
    fixture.Frames(45); // the second arrives after about 1.3 s
    EXPECT_EQ(player.m_health, 1) << "still invulnerable: no damage";
    EXPECT_EQ(fixture.Played("Player_Hurt"), 1);
    EXPECT_FLOAT_EQ(player.m_lifeIconColors[1].a, 0.2f);
    EXPECT_FLOAT_EQ(player.m_lifeIconColors[0].a, 1.0f);
}

TEST(Enemy, AChaserWalksAroundAWallToThePlayer) {
    EnemyFixture fixture({6.0f, 0.0f});
    testing_support::AddWall(fixture.World(), "Divide", {0.0f, 0.0f}, {1.0f, 12.0f});
    Enemy& chaser = fixture.Spawn("Chaser", {-6.0f, 0.0f});
    // The loop ends at the first contact, when health drops from 3, or gives up after 15 s.
    for (int frame = 0; frame < 900 && fixture.GetPlayer().m_health == 3; ++frame) {
        fixture.Frames(1);
        const Vec2 at = chaser.BodyPosition();
        // The limits are half the wall's size of 1 by 12, so the test fails as soon as the body's
        // centre is inside it, even if the chaser would still reach the player.
        ASSERT_FALSE(std::abs(at.x) < 0.5f && std::abs(at.y) < 6.0f) << "it never passes through the wall";
    }
    EXPECT_EQ(fixture.GetPlayer().m_health, 2) << "it reached the player";
}

TEST(Enemy, AChaserTurnsAimlessAtGameOverAndKeepsItsHeading) {
    const Vec2 player{6.0f, 3.0f};
    EnemyFixture fixture(player);
    Enemy& chaser = fixture.Spawn("Chaser", {-6.0f, -3.0f});
    fixture.Frames(60);
    ASSERT_EQ(chaser.m_currentBehaviour, Behaviour::Chase);
    // The heading is taken before the game ends. Nothing stands between the two, so the chaser is
    // walking straight at the player and should keep roughly this direction.
    const float heading = Utils::Vector2ToDegrees(player - chaser.BodyPosition());
    fixture.SetGameOver(true);
    fixture.Frames(3);
    EXPECT_EQ(chaser.m_currentBehaviour, Behaviour::Aimless);
    const Vec2 velocity = chaser.m_rb->Velocity();
    EXPECT_NEAR(AngleBetween(heading, Utils::Vector2ToDegrees(velocity)), 0.0f, 10.0f);
    EXPECT_NEAR(velocity.Length(), chaser.m_moveSpeed, 0.05f);
}

// Exposes the line-of-sight test the bosses use.
class WatchfulEnemy : public Enemy {
public:
    using Enemy::LineOfSight;
};

struct SightCase {
    const char* name;
    Vec2 enemy;
    Vec2 player;
    bool sees;
};

class EnemyLineOfSight : public testing::TestWithParam<SightCase> {};

TEST_P(EnemyLineOfSight, SeesThePlayerOnlyInTheOpenAndInRange) {
    EnemyFixture fixture(GetParam().player);
    // The pillar covers y from -6 to -2. It blocks the sight line at y = -4 and leaves those at y
    // = 3 open, so the row at 16 units fails on distance alone.
    testing_support::AddWall(fixture.World(), "Pillar", {0.0f, -4.0f}, {1.0f, 4.0f});
    auto& enemy = fixture.AddEnemy<WatchfulEnemy>(GetParam().enemy);
    fixture.Frames(1);
    EXPECT_EQ(enemy.LineOfSight(), GetParam().sees);
}

INSTANTIATE_TEST_SUITE_P(Places, EnemyLineOfSight,
                         testing::Values(SightCase{"Open", {-3.0f, 3.0f}, {3.0f, 3.0f}, true},
                                         SightCase{"BehindAWall", {-3.0f, -4.0f}, {3.0f, -4.0f}, false},
                                         SightCase{"BeyondRange", {-8.0f, 3.0f}, {8.0f, 3.0f}, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct FacingCase {
    const char* name;
    Behaviour behaviour;
    Vec2 playerOrVelocity; // where the player stands (stationary) or how the enemy moves (aimless)
    bool flipped;
};

class EnemyFacing : public testing::TestWithParam<FacingCase> {};

TEST_P(EnemyFacing, TheSpriteFacesTheWayOfMovementOrThePlayer) {
    const FacingCase& facing = GetParam();
    const bool stationary = facing.behaviour == Behaviour::Stationary;
    // For a moving enemy the player stands straight below, neither left nor right, so that only
    // the velocity can decide the flip.
    EnemyFixture fixture(stationary ? facing.playerOrVelocity : Vec2{0.0f, -8.0f});
    auto& enemy = fixture.AddEnemy<Enemy>({0.0f, 0.0f}, facing.behaviour);
    enemy.m_moveSpeed = 2.0f;
    if (!stationary) {
        enemy.m_rb->SetVelocity(facing.playerOrVelocity);
    }
    fixture.Frames(2);
    EXPECT_EQ(SpriteFlipped(enemy), facing.flipped);
}

// A velocity with no horizontal part leaves the sprite unflipped, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyFacing,
    testing::Values(FacingCase{"StationaryPlayerLeft", Behaviour::Stationary, {-3.0f, 1.0f}, true},
                    FacingCase{"StationaryPlayerRight", Behaviour::Stationary, {3.0f, -1.0f}, false},
                    FacingCase{"MovingLeft", Behaviour::Aimless, {-2.0f, 0.5f}, true},
                    FacingCase{"MovingStraightUp", Behaviour::Aimless, {0.0f, 2.0f}, false}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
