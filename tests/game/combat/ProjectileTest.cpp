/*
 * Flies shots from spawn to death and checks what they hurt, how they rebound, when they expire
 * and how a changed speed takes hold; bones and homing shots follow as special cases. Tests put
 * the shot at the origin and its targets or walls on its path, run a number of 1/60 s frames, then
 * read the bodies, health and recorded sounds. Dead shots are recognised by being inactive, not by
 * being gone, because they return to a pool and may be handed out again. Field changes made after
 * a spawn count from the first frame, as none has run yet.
 */
#include "game/combat/Projectile.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/Bone.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/HomingProjectile.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/CombatFixture.h"
#include "tests/support/PhysicsFixtures.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::Projectile;
using testing_support::AddWall;
using testing_support::CombatFixture;

// Counts exact matches and gives 0 for an empty list. The bounce tests use it on the recorded
// sounds, where one General_Reflect stands for one rebound.
long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

TEST(Projectile, APlayerShotDamagesAnEnemyAndDiesAtTheContact) {
    CombatFixture fixture;
    auto& enemy = fixture.AddEntity("Enemy", {3.0f, 0.0f}, {.health = 2});
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_Player", {0.0f, 0.0f});
    fixture.Frames(30);
    EXPECT_EQ(enemy.m_health, 1);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
    // Shot and enemy share the line y = 0, so a unit vector would read 1 here. The value 0.5 shows
    // that the hit direction keeps the distance between the two at the touch.
    EXPECT_NEAR(enemy.m_hitDirection.x, 0.5f, 0.1f) << "the hit comes from the shot's position at the touch";
}

TEST(Projectile, AnAlignedSolidShotHitsAlongTheWayItCameIn) {
    CombatFixture fixture;
    // Off the shot's line, so a hit from the shot's position would point up and to the right.
    auto& enemy = fixture.AddEntity("Enemy", {3.0f, 0.3f}, {.health = 2});
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_Player", {0.0f, 0.0f});
    // With this flag the hit takes the shot's flight direction, (1, 0), and ignores that the enemy
    // sits 0.3 above the line. The flight before the contact has to be used, since the solid
    // contact has already changed the velocity.
    shot.m_alignHitSourceWithDirection = true;
    fixture.Frames(30);
    ASSERT_EQ(enemy.m_health, 1);
    EXPECT_NEAR(enemy.m_hitDirection.x, 1.0f, 1e-3f) << "forward, though the contact rebounded the shot";
    EXPECT_NEAR(enemy.m_hitDirection.y, 0.0f, 1e-3f);
}

TEST(Projectile, AnEnemyShotOnThePlayerRefreshesTheLifeIcons) {
    CombatFixture fixture;
    game::Player& player = fixture.AddPlayer({3.0f, 0.0f}, 3);
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {0.0f, 0.0f});
    // At 4 units/s the shot needs at most 0.75 s for the 3 units, so one second is ample.
    fixture.Frames(60);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(player.m_health, 2);
    ASSERT_EQ(player.m_lifeIconColors.size(), 3u);
    // Icons go out from the end: with 2 of 3 lives left, index 2 is dimmed to 0.2 and index 1
    // stays opaque.
    EXPECT_FLOAT_EQ(player.m_lifeIconColors[2].a, 0.2f);
    EXPECT_FLOAT_EQ(player.m_lifeIconColors[1].a, 1.0f);
}

TEST(Projectile, ItsLifetimeEndsItOnTheFrameTheLifetimeIsOver) {
    CombatFixture fixture;
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {0.0f, 0.0f});
    fixture.Frames(299); // 5 s of 1/60 s frames, the spawn's own frame first
    EXPECT_TRUE(shot.GetObject().IsActiveInHierarchy());
    fixture.Frames(1);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
    // The pool returns the same object, so the old reference stays usable below. If the first
    // life's age were kept, the shot would expire almost at once instead of lasting another 299
    // frames.
    auto& again = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {0.0f, 0.0f});
    EXPECT_EQ(&again, &shot) << "handed out again, with its whole lifetime";
    fixture.Frames(299);
    EXPECT_TRUE(shot.GetObject().IsActiveInHierarchy());
}

TEST(Projectile, FacesItsFlightAfterARebound) {
    CombatFixture fixture;
    // The wall's near face is at 2.5 - 0.5 = 2. At 12 units/s and 30 degrees the shot closes in at
    // about 10.4 units/s, which gives the 0.2 s below. Mirroring x turns 30 degrees into 180 - 30
    // = 150.
    AddWall(fixture.World(), "Right", {2.5f, 0.0f}, {1.0f, 6.0f});
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_Bounce", {0.0f, 0.0f}, 30.0f);
    fixture.Frames(1);
    EXPECT_NEAR(shot.GetTransform().Rotation(), 30.0f, 1e-3f);
    fixture.Frames(20); // the wall is met within 0.2 s
    EXPECT_EQ(Count(fixture.Sounds(), "General_Reflect"), 1);
    EXPECT_NEAR(shot.GetTransform().Rotation(), 150.0f, 1e-3f) << "mirrored by the wall";
}

TEST(Projectile, SurvivesItsBouncesThenDiesOnTheNextWall) {
    CombatFixture fixture;
    // A corridor: the shot rebounds between two walls 4 units apart.
    AddWall(fixture.World(), "Left", {-2.5f, 0.0f}, {1.0f, 6.0f});
    AddWall(fixture.World(), "Right", {2.5f, 0.0f}, {1.0f, 6.0f});
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_Bounce", {0.0f, 0.0f});
    fixture.Frames(32); // 12 units/s: first wall at 0.16 s, second at 0.48 s
    EXPECT_TRUE(shot.GetObject().IsActiveInHierarchy());
    // Zero bounces left does not end the shot by itself. It flies on, and the next wall contact is
    // the one that kills it.
    EXPECT_EQ(shot.m_bouncesLeft, 0);
    EXPECT_EQ(Count(fixture.Sounds(), "General_Reflect"), 2);
    EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 1) << "the first spark has run out, the second is on";
    // The third contact comes about 4 / 12 = 0.33 s after the second, near 0.8 s, and 52 frames
    // reach 0.87 s. That contact adds no reflect sound, so the count stays at 2.
    fixture.Frames(20);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy()) << "the third wall contact ends it";
    EXPECT_EQ(Count(fixture.Sounds(), "General_Reflect"), 2);
}

TEST(Projectile, APiercingShotHitsEachEntityOnce) {
    CombatFixture fixture;
    std::vector<game::DamageableEntity*> enemies;
    for (int i = 0; i < 3; ++i) {
        // The enemies stand in a row at x = 2, 4 and 6, so the shot has to pass through one to
        // reach the next.
        enemies.push_back(&fixture.AddEntity("Enemy" + std::to_string(i),
                                             {2.0f + 2.0f * static_cast<float>(i), 0.0f},
                                             {.health = 3, .radius = 0.5f}));
    }
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_Pierce", {0.0f, 0.0f});
    fixture.Frames(30);
    for (auto* enemy : enemies) {
        EXPECT_EQ(enemy->m_health, 2) << enemy->GetObject().Name();
    }
    // The shot remembers whom it has hurt, which is what keeps a long overlap with one enemy from
    // costing more than 1 health.
    EXPECT_EQ(shot.m_damagedEntities.Size(), 3u);
}

TEST(Projectile, PierceOnKillFliesThroughAKillAndDiesOnASurvivor) {
    CombatFixture fixture;
    // The launched-body template pierces on kill with damage 2.
    auto& weak = fixture.AddEntity("Weak", {2.0f, 0.0f}, {.health = 2});
    auto& strong = fixture.AddEntity("Strong", {5.0f, 0.0f}, {.health = 5});
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_LaunchedEnemy", {0.0f, 0.0f});
    fixture.Frames(30);
    EXPECT_TRUE(weak.m_dead);
    EXPECT_EQ(strong.m_health, 3);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
}

TEST(Projectile, AnExpiredShotSpawnsItsDeathListWhereItIs) {
    CombatFixture fixture;
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_LaunchedEnemy", {0.0f, 0.0f}, 90.0f);
    // The lifetime is 2 s, or 120 frames: 119 fall just short and 121 are past it.
    fixture.Frames(119);
    EXPECT_TRUE(shot.GetObject().IsActiveInHierarchy());
    fixture.Frames(2);
    EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
    engine::SceneObject* spark = fixture.World().Find("Particle_Reflect");
    ASSERT_NE(spark, nullptr);
    // A 0.02 s physics step moves the shot 0.24 units, so the tolerance of 0.5 allows for about
    // two steps.
    EXPECT_NEAR(spark->GetTransform().Position().y, 24.0f, 0.5f) << "2 s at 12 units/s straight up";
}

TEST(Projectile, OverrideSpeedTakesEffectAtOnceAndTheClampFromTheNextStep) {
    struct Case {
        float speed;
        float afterStep;
    };
    for (const Case c : {Case{4.0f, 4.0f}, Case{150.0f, 100.0f}}) {
        CombatFixture fixture;
        auto& shot = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {0.0f, 0.0f}, 90.0f);
        shot.OverrideSpeed(c.speed, 0.0f, 0.0f, 100.0f, 0.0f);
        // Read before a frame runs: the override writes 150 straight to the body, above the
        // maximum of 100, and the limit is applied only when the next physics step advances the
        // speed.
        EXPECT_NEAR(shot.m_rb->Velocity().y, c.speed, 1e-3f);
        fixture.Frames(2); // the first frame with a physics step
        EXPECT_NEAR(shot.m_rb->Velocity().Length(), c.afterStep, 1e-3f);
        EXPECT_NEAR(shot.m_rb->Velocity().x, 0.0f, 1e-3f) << "the spawn direction stays";
    }
}

TEST(Projectile, AStoppedShotLosesItsDirectionUntilATurnStartsItAgain) {
    CombatFixture fixture;
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {0.0f, 0.0f}, 90.0f);
    // Speed 0 makes the velocity a zero vector, and the upward spawn direction goes with it. The
    // acceleration of 2 still raises the stored speed, but scaling a zero vector gives zero.
    shot.OverrideSpeed(0.0f, 2.0f, 0.0f, 100.0f, 0.0f);
    fixture.Frames(10);
    EXPECT_EQ(shot.m_rb->Velocity(), Vec2{}) << "accelerating cannot bring back a lost direction";
    shot.OverrideSpeed(3.0f, 0.0f, 0.0f, 100.0f, 30.0f);
    EXPECT_EQ(shot.m_rb->Velocity(), Vec2{});
    // The turn rate of 30 degrees/s adds only 0.6 degrees per 0.02 s step, so the shot leaves
    // almost exactly along +x at speed 3, not upward as it was spawned.
    fixture.Frames(2);
    const Vec2 velocity = shot.m_rb->Velocity();
    EXPECT_NEAR(velocity.Length(), 3.0f, 1e-3f);
    EXPECT_GT(velocity.x, 2.9f) << "along angle 0 plus the turn";
}

TEST(Projectile, WithoutFaceVelocityTheSpriteStaysUprightOnACurvingPath) {
    CombatFixture fixture;
    auto& bone = fixture.SpawnAs<Projectile>("Projectile_Bone", {0.0f, 0.0f}, 45.0f);
    // The spawn angle of 45 degrees goes into the velocity alone, which is why x and y are
    // compared below while the rotation stays 0.
    EXPECT_FLOAT_EQ(bone.GetTransform().Rotation(), 0.0f);
    const Vec2 velocity = bone.m_rb->Velocity();
    EXPECT_NEAR(velocity.x, velocity.y, 1e-3f) << "still flying along the spawn direction";
    fixture.Frames(5);
    EXPECT_FLOAT_EQ(bone.GetTransform().Rotation(), 0.0f);
}

TEST(Bone, SlowsDownOnTheWayOutThenComesBackToThePlayer) {
    CombatFixture fixture;
    game::Player& player = fixture.AddPlayer({0.0f, 0.0f});
    auto& bone = fixture.SpawnAs<game::Bone>("Projectile_Bone", {0.0f, 0.0f});
    fixture.Frames(20);
    // The bounce count tells the two legs apart: 1 on the way out, 0 once the bone has turned. At
    // 20 frames the speed is down to about 12 - 16 * 0.33 = 6.7.
    EXPECT_EQ(bone.m_bouncesLeft, 1);
    EXPECT_GT(bone.m_rb->Velocity().x, 0.0f);
    EXPECT_LT(bone.CurrentFlight().m_currentSpeed, 12.0f);
    fixture.Frames(30); // 12 / 16 = 0.75 s to stop
    EXPECT_EQ(bone.m_bouncesLeft, 0);
    EXPECT_LT(bone.m_rb->Velocity().x, 0.0f) << "on its way back";
    // The player stands where the bone was launched, yet the bone is not caught while flying out,
    // only on its return.
    fixture.Frames(60);
    EXPECT_FALSE(bone.GetObject().IsActiveInHierarchy()) << "caught by the player";
    EXPECT_EQ(player.m_health, 3) << "a player's bone does not hurt the player";
}

TEST(Bone, DuringGameOverItKeepsItsDirection) {
    CombatFixture fixture;
    fixture.AddPlayer({0.0f, 0.0f});
    fixture.Scene().m_gameOver = true;
    auto& bone = fixture.SpawnAs<game::Bone>("Projectile_Bone", {0.0f, 0.0f});
    // One second is past the 0.75 s the bone needs to stop, so the turning point has been reached
    // and the bounce spent, but no new direction is given.
    fixture.Frames(60);
    EXPECT_EQ(bone.m_bouncesLeft, 0);
    EXPECT_EQ(bone.m_rb->Velocity(), Vec2{}) << "stopped and not turned toward the player";
}

TEST(HomingProjectile, SteersTowardItsTargetAndFliesStraightOnceItIsGone) {
    CombatFixture fixture;
    auto& target = fixture.World().CreateObject("Target");
    target.GetTransform().SetPosition(engine::Vec3{0.0f, 10.0f, 0.0f});
    auto& shot = fixture.SpawnAs<game::HomingProjectile>("Projectile_02", {0.0f, 0.0f});
    shot.m_target = &target;
    shot.OverrideSpeed(5.0f, 0.0f, 0.0f, 100.0f, 90.0f);
    fixture.Frames(60);
    const Vec2 turned = shot.m_rb->Velocity();
    EXPECT_NEAR(turned.Length(), 5.0f, 1e-3f);
    // At speed 5, a y part above 4.5 means the shot has turned more than 64 degrees away from +x.
    EXPECT_GT(turned.y, 4.5f) << "about a quarter turn in 1 s at 90 degrees/s";

    // The target is only switched off, not destroyed, and that must be enough to count as gone.
    target.SetActive(false);
    fixture.Frames(10);
    EXPECT_NEAR(shot.m_rb->Velocity().x, turned.x, 1e-3f);
    EXPECT_NEAR(shot.m_rb->Velocity().y, turned.y, 1e-3f);
}

} // namespace
