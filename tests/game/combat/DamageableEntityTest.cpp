/*
 * Hits entities directly through Damage, without any weapon, and checks the flash, the sounds,
 * both ways of dying, reuse after death and healing. Damage takes an amount, the point the hit
 * comes from and whether a kill may launch the body. A kill leads either to a slide that ends
 * after a delay or, when launching is allowed, to an immediate swap for a flying body. Frames are
 * 1/60 s, and the flash and death times are checked on both sides of their limits.
 */
#include "game/combat/DamageableEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/CombatFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::DamageableEntity;
using testing_support::CombatFixture;

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST(DamageableEntity, EveryHitFlashesAndSoundsAndTheLastOneKillsAtZeroHealth) {
    CombatFixture fixture;
    DamageableEntity& entity = fixture.AddEntity("Enemy", {0.0f, 0.0f}, {.health = 3});
    entity.Damage(1, {-1.0f, 0.0f}, false);
    EXPECT_EQ(entity.m_spriteColor, kRed);
    fixture.Frames(6); // 0.1 s
    entity.Damage(1, {-1.0f, 0.0f}, false);
    EXPECT_FLOAT_EQ(entity.m_hitMaskTimer, 0.2f) << "a second hit restarts the flash";
    // 11 frames are about 0.18 s after the second hit and 17 frames after the first, so without a
    // restart the red would be gone already. Two more frames make about 0.22 s and end it.
    fixture.Frames(11);
    EXPECT_EQ(entity.m_spriteColor, kRed);
    fixture.Frames(2);
    EXPECT_EQ(entity.m_spriteColor, engine::Color::White()) << "the flash ends 0.2 s after the last hit";

    entity.Damage(5, {-1.0f, 0.0f}, false);
    EXPECT_EQ(entity.m_health, 0) << "never below zero";
    EXPECT_TRUE(entity.m_dead);
    EXPECT_EQ(entity.m_spriteColor, kRed);
    EXPECT_EQ(fixture.Sounds(), (std::vector<std::string>{"General_Hit", "General_Hit", "General_Hit"}));
}

TEST(DamageableEntity, ADeathWithoutLaunchSlidesAwayThenSpawnsItsListAndLeaves) {
    CombatFixture fixture;
    DamageableEntity& entity = fixture.AddEntity("Enemy", {0.0f, 0.0f},
                                                 {.kinematic = false,
                                                  .launchable = false,
                                                  .deathSFX = {"Enemy_Death_1"},
                                                  .spawnOnDeath = {"Particle_Reflect"}});
    // The hit comes from below, so the push is straight up. The launch flag is set, but the
    // entity's own setting overrules it.
    entity.Damage(1, {0.0f, -2.0f}, true);
    EXPECT_TRUE(entity.GetObject().IsActiveInHierarchy()) << "not launchable: the body stays";
    EXPECT_FALSE(entity.m_collider->IsEnabled());
    EXPECT_NEAR(entity.m_rb->Velocity().y, 3.0f, 1e-4f) << "pushed at m_deathVelocity away from the hit";
    entity.Damage(1, {0.0f, -2.0f}, true);
    EXPECT_EQ(fixture.Sounds(), (std::vector<std::string>{"General_Hit", "Enemy_Death_1"}))
        << "the dying ignore hits";

    // 29 frames are about 0.48 s and 31 about 0.52 s, so the body leaves at around half a second,
    // and the death list spawns then, not at the kill.
    fixture.Frames(29);
    EXPECT_TRUE(entity.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 0);
    fixture.Frames(2);
    EXPECT_FALSE(entity.GetObject().IsActiveInHierarchy()) << "gone after m_deathAnimationTime";
    EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 1);

    // Activating the same object again must undo everything the death changed, so that it can be
    // used as a fresh entity.
    entity.GetObject().SetActive(true);
    EXPECT_FALSE(entity.m_dead);
    EXPECT_EQ(entity.m_health, 1);
    EXPECT_EQ(entity.m_hitDirection, Vec2{});
    EXPECT_TRUE(entity.m_collider->IsEnabled());
    EXPECT_EQ(entity.m_spriteColor, engine::Color::White());
}

// Records whether the entity was still active when its death hook ran.
class WatchedEntity : public DamageableEntity {
public:
    int deaths = 0;
    // Starts true so that the test fails if the hook never runs.
    bool activeAtDeath = true;

protected:
    void OnDeath() override {
        ++deaths;
        activeAtDeath = GetObject().IsActiveInHierarchy();
    }
};

TEST(DamageableEntity, ALaunchingKillThrowsTheBodyOffAtOnce) {
    CombatFixture fixture;
    // Built inactive so that the body, the death list and the position are in place before the
    // entity starts.
    auto& object = fixture.World().CreateObject("Enemy", nullptr, false);
    object.AddComponent<engine::Rigidbody2D>().m_kinematic = true;
    auto& entity = object.AddComponent<WatchedEntity>();
    entity.m_spawnOnDeath = {"Particle_Reflect"};
    object.GetTransform().SetPosition(engine::Vec3{2.0f, 2.0f, 0.0f});
    object.SetActive(true);

    // The hit point is one unit to the left at the same height, so the body must fly off along +x
    // with no y speed.
    entity.Damage(1, {1.0f, 2.0f}, true);
    EXPECT_FALSE(object.IsActiveInHierarchy());
    EXPECT_EQ(entity.deaths, 1);
    EXPECT_FALSE(entity.activeAtDeath) << "OnDeath comes after the routine's whole first step";
    EXPECT_EQ(fixture.ActiveCount("Particle_Reflect"), 1);
    ASSERT_EQ(fixture.ActiveCount("Projectile_LaunchedEnemy"), 1);
    // The launched body is there at once, but its velocity is read after a frame has run.
    fixture.Frames(1);
    engine::SceneObject* body = fixture.World().Find("Projectile_LaunchedEnemy");
    ASSERT_NE(body, nullptr);
    const Vec2 velocity = body->GetComponent<engine::Rigidbody2D>()->Velocity();
    EXPECT_GT(velocity.x, 11.0f) << "it leaves along the hit direction";
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);
}

TEST(DamageableEntity, HealStopsAtTheCurrentMaximumAndNeverRevives) {
    CombatFixture fixture;
    DamageableEntity& entity = fixture.AddEntity("Enemy", {0.0f, 0.0f}, {.health = 5});
    entity.Damage(3, {}, false);
    // Health is 2 after the hit, so healing 10 would give 12 without the limit of 5.
    entity.Heal(10);
    EXPECT_EQ(entity.m_health, 5);
    entity.m_invincible = true;
    entity.Damage(9, {}, false);
    EXPECT_EQ(entity.m_health, 5) << "invincible: nothing happens";
    entity.m_invincible = false;
    entity.Damage(9, {}, false);
    // The 9 damage has killed the entity, so this heal must leave its health at 0.
    entity.Heal(3);
    EXPECT_EQ(entity.m_health, 0);
}

} // namespace
