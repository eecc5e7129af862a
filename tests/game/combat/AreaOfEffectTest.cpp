/*
 * Plays short scenes against an explosion, a reflecting swing, lasers, a mine, a scattering burst
 * and two small scene components, then reads back health, sounds, layers and poses. A test builds
 * its own fixture world, spawns a template by name, adjusts public fields and then lets time pass.
 * Frames last 1/60 s while physics moves in steps of its own, so frame counts are chosen to land
 * clearly before or after a timer. Where a loop covers several cases the fixture is built inside
 * it, so health, pools and sounds start fresh.
 */
#include "game/combat/AreaOfEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/ConstantWorldRotation.h"
#include "game/combat/DamageableEntity.h"
#include "game/combat/DelayedDestroy.h"
#include "game/combat/Laser.h"
#include "game/combat/Mine.h"
#include "game/combat/Projectile.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/round/GameSceneManager.h"
#include "game/round/StageHud.h"
#include "tests/support/CombatFixture.h"
#include "tests/support/PhysicsFixtures.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::AreaOfEffect;
using game::Projectile;
using testing_support::AddWall;
using testing_support::CombatFixture;
using testing_support::LayerIndex;

TEST(AreaOfEffect, DamagesEachEntityInItsWindowOnce) {
    CombatFixture fixture;
    auto& inside = fixture.AddEntity("Inside", {0.5f, 0.0f}, {.health = 10});
    auto& walker = fixture.AddEntity("Walker", {-2.5f, 0.0f}, {.health = 10, .radius = 0.3f});
    auto& late = fixture.AddEntity("Late", {4.0f, 0.0f}, {.health = 10, .radius = 0.3f});
    auto& explosion = fixture.SpawnAs<AreaOfEffect>("Explosion", {0.0f, 0.0f});
    // In, out and in again within the window.
    walker.m_rb->SetVelocity({40.0f, 0.0f});
    // At 40 units/s, three frames (0.05 s) carry the walker roughly 2 units, enough to reach the
    // blast from x = -2.5 and, with the sign flipped, to leave it. The three legs add up to nine
    // frames, 0.15 s.
    fixture.Frames(3);
    walker.m_rb->SetVelocity({-40.0f, 0.0f});
    fixture.Frames(3);
    walker.m_rb->SetVelocity({40.0f, 0.0f});
    fixture.Frames(3);
    walker.m_rb->SetVelocity({});
    // One hit costs 3 health, so 7 means exactly one hit; a second would leave 4.
    EXPECT_EQ(inside.m_health, 7);
    EXPECT_EQ(walker.m_health, 7) << "entering twice within the window counts once";

    fixture.Frames(3); // past the 0.15 s window
    // Twelve frames, 0.2 s, have passed and the effect is still active. Moving the late entity
    // into its reach now shows that the damage window ends before the object does.
    late.m_rb->SetPosition({0.0f, 1.0f});
    fixture.Frames(3);
    EXPECT_EQ(late.m_health, 10);
    EXPECT_TRUE(explosion.GetObject().IsActiveInHierarchy()) << "visible until its lifetime ends";
    // Two entities were hurt but a single shake is expected, so shakes are not counted per hit.
    // The fatal ASSERT also guards the index on the next line.
    ASSERT_EQ(fixture.Scene().Hud()->m_cameraShakes.size(), 1u);
    EXPECT_FLOAT_EQ(fixture.Scene().Hud()->m_cameraShakes[0].m_duration, 0.25f);
    EXPECT_EQ(fixture.Sounds().front(), "Explosion");
}

TEST(AreaOfEffect, AnEntityLeavingAndComingBackIsNotHurtAgain) {
    CombatFixture fixture;
    auto& target = fixture.AddEntity("Target", {0.5f, 0.0f}, {.health = 10, .radius = 0.3f});
    fixture.SpawnAs<AreaOfEffect>("Explosion", {0.0f, 0.0f});
    fixture.Frames(2); // one physics step
    ASSERT_EQ(target.m_health, 7);
    // Each return is a new trigger begin within the 0.15 s window.
    for (int i = 0; i < 2; ++i) {
        // x = 30 is far out of reach and ends the overlap, and the two frames after a move give
        // physics a step to notice it. The second return comes after eight frames, 0.133 s, so the
        // window is still open and only the memory of entities already hit can keep the health at
        // 7.
        target.m_rb->SetPosition({30.0f, 0.0f});
        fixture.Frames(2);
        target.m_rb->SetPosition({0.5f, 0.0f});
        fixture.Frames(2);
    }
    EXPECT_EQ(target.m_health, 7);
}

struct ReflectCase {
    const char* shotLayer;
    bool reflectable;
    const char* expectedLayer; // null: the shot dies
};

class Reflect : public testing::TestWithParam<ReflectCase> {};

TEST_P(Reflect, TurnsShotsAlongTheSwingOrEndsThem) {
    const ReflectCase c = GetParam();
    CombatFixture fixture;
    auto& shot = fixture.SpawnAs<Projectile>("Projectile_SmallCircle_Enemy", {1.0f, 0.8f}, 180.0f);
    // The template's layer and flag are replaced after the spawn but before a frame runs, so the
    // swing meets the shot as the row describes it.
    shot.GetObject().SetLayer(LayerIndex(fixture.World(), c.shotLayer));
    shot.m_reflectable = c.reflectable;
    shot.m_spawnOnDeath = {"Particle_Reflect"};
    // The swing faces up (its box spans x -1..1, y 0.2..1.4); the shot is flying into it from the right.
    fixture.Spawn("Swing_Reflect", {0.0f, 0.0f}, 90.0f);
    // Flying left at 4 units/s, the shot covers only about 0.2 units in these 0.05 s. Three frames
    // are enough because it starts at x = 1, on the edge of the box.
    fixture.Frames(3);
    // In the null row the single Particle_Reflect comes from the death list set above. In the
    // other rows the shot lives on, so the same count stands for the reflection's own spark, and a
    // death list spawned as well would make it two.
    if (c.expectedLayer == nullptr) {
        EXPECT_FALSE(shot.GetObject().IsActiveInHierarchy());
        EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 1) << "its death list";
        return;
    }
    EXPECT_TRUE(shot.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(shot.GetObject().Layer(), LayerIndex(fixture.World(), c.expectedLayer));
    const Vec2 velocity = shot.m_rb->Velocity();
    EXPECT_NEAR(velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 4.0f, 1e-3f) << "along the swing's facing at its own speed";
    EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 1) << "the spark";
}

INSTANTIATE_TEST_SUITE_P(Swing, Reflect,
                         testing::Values(ReflectCase{"EnemyProjectile", true, "PlayerProjectile"},
                                         ReflectCase{"NeutralProjectile", true, "NeutralProjectile"},
                                         ReflectCase{"EnemyProjectile", false, nullptr}),
                         [](const auto& tested) {
                             // Test names must be unique within the suite. Two rows start on
                             // EnemyProjectile, so the flag goes in front and gives
                             // ReflectableEnemyProjectile and PlainEnemyProjectile.
                             return fmt::format("{}{}", tested.param.reflectable ? "Reflectable" : "Plain",
                                                tested.param.shotLayer);
                         });

TEST(Laser, MeasuresToTheNearestWallOrItsFullLength) {
    for (const bool wall : {true, false}) {
        CombatFixture fixture;
        if (wall) {
            // The wall is centred at 7.5 and 1 unit wide, so its near face lies at 7.5 - 0.5 = 7,
            // the length expected below.
            AddWall(fixture.World(), "Wall", {7.5f, 0.0f}, {1.0f, 4.0f});
        }
        // A frame runs with the wall in place before the laser exists, because the laser measures
        // as it spawns and its length is read without a further frame.
        fixture.World().RunFrame(0.02f);
        auto& laser = fixture.SpawnAs<game::Laser>("Laser_Player", {0.0f, 0.0f});
        const float expected = wall ? 7.0f : 24.0f;
        EXPECT_NEAR(laser.m_currentLength, expected, 1e-3f);
        EXPECT_NEAR(laser.GetTransform().LocalScale().x, expected, 1e-3f);
        // Looked up before the second laser spawns, so the spark belongs to the first. It is
        // expected at the beam's end even when no wall was met, at x = 24.
        engine::SceneObject* spark = fixture.World().Find("Particle_Reflect");
        ASSERT_NE(spark, nullptr);
        EXPECT_NEAR(spark->GetTransform().Position().x, expected, 1e-3f) << "spawned at the beam's end";
        auto& warned = fixture.SpawnAs<game::Laser>("Laser_Boss", {0.0f, 0.0f});
        ASSERT_NE(warned.m_lineRenderer.Get(), nullptr);
        EXPECT_NEAR(warned.m_lineRenderer->m_positions.at(1).x, expected, 1e-3f) << "the warning line";
    }
}

TEST(Laser, WarnsDuringItsDelayThenDamagesForItsDuration) {
    CombatFixture fixture;
    auto& target = fixture.AddEntity("Target", {5.0f, 0.0f}, {.health = 10});
    target.m_invincible = true; // counts hits through the flash timer instead of health
    // The player's laser with a warning delay and line (the boss laser withdraws without its boss).
    auto& laser = fixture.SpawnAs<game::Laser>("Laser_Player", {0.0f, 0.0f});
    laser.m_lineRenderer = &laser.GetObject().AddComponent<engine::LineRenderer>();
    laser.m_autoDisable = false;
    laser.m_delay = 0.5f;
    laser.m_duration = 0.3f;
    // The spawn has already started the laser with the template's timing. Switching it off and on
    // starts it again with the delay and duration set above. The target becomes vulnerable only
    // after that, so a hit from the first start costs it no health.
    laser.GetObject().SetActive(false);
    laser.GetObject().SetActive(true);
    target.m_invincible = false;
    EXPECT_TRUE(laser.m_lineRenderer->IsActiveAndEnabled());
    EXPECT_FALSE(laser.m_laserSprite->IsActiveSelf());
    // The damage window runs from 0.5 s to 0.5 + 0.3 = 0.8 s. The checks at 0.45, 0.55 and 0.85 s
    // stay 0.05 s away from its edges, so they do not hang on the exact frame of a switch.
    fixture.Frames(27); // 0.45 s
    EXPECT_EQ(target.m_health, 10);
    fixture.Frames(6); // 0.55 s
    EXPECT_EQ(target.m_health, 9);
    EXPECT_FALSE(laser.m_lineRenderer->IsActiveAndEnabled());
    EXPECT_TRUE(laser.m_laserSprite->IsActiveSelf());
    fixture.Frames(18); // 0.85 s: the window has closed
    EXPECT_FALSE(laser.m_collider->IsEnabled());
}

TEST(Mine, ArmsAfterItsDelayThenHurtsWhatStandsOnIt) {
    for (const bool pierce : {false, true}) {
        CombatFixture fixture;
        auto& first = fixture.AddEntity("First", {0.3f, 0.0f}, {.health = 10});
        auto& second = fixture.AddEntity("Second", {-0.3f, 0.0f}, {.health = 10});
        auto& mine = fixture.SpawnAs<game::Mine>("Mine", {0.0f, 0.0f});
        // Zero speeds hold the mine at the origin, where both entities touch it.
        mine.OverrideSpeed(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        mine.m_spawnOnDeath.clear(); // its explosion would hurt both
        mine.m_pierceInteraction =
            pierce ? Projectile::PierceInteraction::Pierce : Projectile::PierceInteraction::None;
        // Thirty frames are 0.5 s, and the twelve further down reach 0.7 s. Both entities stand on
        // the mine from the start, so arming has to hurt those already there and not just
        // newcomers.
        fixture.Frames(30); // armed at 0.6 s
        EXPECT_EQ(first.m_health + second.m_health, 20) << "harmless before arming";
        fixture.Frames(12);
        if (pierce) {
            EXPECT_EQ(first.m_health, 7);
            EXPECT_EQ(second.m_health, 7) << "a piercing mine hits each entity once";
            EXPECT_TRUE(mine.GetObject().IsActiveInHierarchy());
        } else {
            // Which of the two is hit is left open, so the sum is checked: 20 - 3 = 17.
            EXPECT_EQ(first.m_health + second.m_health, 17) << "a plain mine hits one entity";
            EXPECT_FALSE(mine.GetObject().IsActiveInHierarchy());
        }
        EXPECT_EQ(fixture.Sounds().front(), "Mine_Arm");
    }
}

TEST(BurstDragonmute, ScattersARingOfShotsAndVanishes) {
    struct Case {
        bool hard;
        int count;
        float minSpeed;
        float maxSpeed;
    };
    for (const Case c : {Case{false, 12, 3.0f, 5.0f}, Case{true, 16, 4.0f, 8.0f}}) {
        CombatFixture fixture;
        // Must be set before the spawn, because the burst scatters its shots and goes inactive
        // within the spawn call; this test runs no frames.
        fixture.Manager().m_sessionConfig.m_hardMode = c.hard;
        engine::SceneObject& burst = fixture.Spawn("Burst_Dragonmute", {2.0f, 2.0f});
        EXPECT_FALSE(burst.IsActiveInHierarchy());
        EXPECT_EQ(fixture.ActiveCount("Projectile_SmallCircle_Enemy"), c.count);
        for (const auto& pool : game::ObjectPooler::Of(fixture.World()).m_pooler->m_pools) {
            if (pool.m_name != "Projectile_SmallCircle_Enemy") {
                continue;
            }
            // Active state is not checked here, so the loop relies on the pool holding nothing but
            // this burst's shots. No frame has moved them, so they still sit on the ring of radius
            // 1.
            for (const auto& shot : pool.m_pool) {
                const float speed = shot->GetComponent<Projectile>()->CurrentFlight().m_currentSpeed;
                EXPECT_GE(speed, c.minSpeed);
                EXPECT_LE(speed, c.maxSpeed);
                const Vec2 offset = shot->GetTransform().Position().XY() - Vec2{2.0f, 2.0f};
                EXPECT_NEAR(offset.Length(), 1.0f, 1e-4f) << "one unit out from the burst";
            }
        }
    }
}

TEST(SceneHelpers, ConstantWorldRotationAndDelayedDestroy) {
    CombatFixture fixture;
    auto& parent = fixture.World().CreateObject("Parent");
    parent.GetTransform().SetRotation(30.0f);
    // Created inactive, so that rotation and lifetime are filled in before SetActive(true) sets
    // the components going.
    auto& spinner = fixture.World().CreateObject("Spinner", &parent, false);
    auto& rotation = spinner.AddComponent<game::ConstantWorldRotation>();
    rotation.euler = {0.0f, 0.0f, 10.0f};
    rotation.rotationSpeed = {0.0f, 0.0f, 90.0f};
    spinner.AddComponent<game::DelayedDestroy>().lifeTime = 1.5f;
    spinner.SetActive(true);
    engine::Ref<engine::SceneObject> handle(spinner);
    fixture.Frames(60);
    // The parent is turned by 30 degrees, yet the result is 10 + 90 * 1 s = 100 and not 130.
    EXPECT_NEAR(spinner.GetTransform().Rotation(), 100.0f, 0.01f)
        << "a quarter turn a second, in world space";
    // 89 frames are 1.483 s, just short of the 1.5 s lifetime, and 91 are 1.517 s. The handle is
    // asked because it turns false once the object is destroyed, while the plain reference would
    // dangle.
    fixture.Frames(29);
    EXPECT_TRUE(handle);
    fixture.Frames(2);
    EXPECT_FALSE(handle);
}

} // namespace
