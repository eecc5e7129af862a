/*
 * Checks what follows when an enemy is hit or killed: the red flash, the death animation, the
 * particles, the ring of shots that some kinds release, and the body thrown by a launching hit.
 * Each test builds its own EnemyFixture, places one enemy, calls Damage with the point the hit
 * comes from and a launch flag, and then looks at the world. The flag decides the timing: a
 * launched enemy is gone as soon as Damage returns, while the others need frames to play out their
 * death, so shots are either read at once or recorded over 40 frames.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyTobbin.h"
#include "game/combat/LaunchedEnemy.h"
#include "game/core/Utils.h"
#include "tests/support/EnemyFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::Utils;
using testing_support::EnemyFixture;

constexpr std::string_view kRingShot = "Projectile_SmallCircle_Enemy";

TEST(EnemyDeath, AHitShowsRedOnTheSpriteAndTheKillPlaysTheDeathAnimation) {
    EnemyFixture fixture({0.0f, 12.5f});
    game::Enemy& angel = fixture.Spawn("Angel", {0.0f, 0.0f});
    auto* look = angel.m_spriteRenderer->GetComponent<engine::SpriteRenderer>();
    angel.Damage(1, {-1.0f, 0.0f}, false);
    // Read before any frame runs, so the colour has to change inside Damage itself. The 15 frames
    // after it are a quarter of a second at 60 frames a second.
    EXPECT_EQ(look->m_color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    fixture.Frames(15);
    EXPECT_EQ(look->m_color, engine::Color::White());

    // Takes exactly the health that the first hit left, so the kill does not depend on the
    // template's numbers.
    angel.Damage(angel.m_health, {-1.0f, 0.0f}, false);
    fixture.Frames(1);
    EXPECT_EQ(angel.m_animator->GetComponent<engine::Animator>()->CurrentState(), "Death");
    fixture.Frames(40);
    EXPECT_FALSE(angel.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(fixture.Combat().ActiveCount("Particle_Enemy_Death"), 1);
}

struct TobbinCase {
    const char* name;
    bool hard;
    bool launch;
    bool ring;
};

class EnemyTobbinDeath : public testing::TestWithParam<TobbinCase> {};

TEST_P(EnemyTobbinDeath, AlwaysSparklesAndBurstsIntoARingWhereItEndsInHardMode) {
    const TobbinCase& death = GetParam();
    EnemyFixture fixture({0.0f, 12.5f}); // out of the ring's way
    fixture.SetHardMode(death.hard);
    auto& tobbin = fixture.AddEnemy<game::EnemyTobbin>({-2.0f, 1.0f});
    // The hit comes from x = -3, left of the body at x = -2, so a body that slides moves right.
    // The check on centre.x below relies on this.
    tobbin.Damage(5, {-3.0f, 1.0f}, death.launch);
    // Without a launch the body slides off for its death animation before it ends.
    const auto ring =
        death.launch ? fixture.ActiveShots(kRingShot) : fixture.FramesRecordingShots(40, kRingShot);
    EXPECT_FALSE(tobbin.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(fixture.Combat().ActiveCount("Particle_Shine_Tobbin"), 1);
    if (!death.ring) {
        EXPECT_TRUE(ring.empty());
        return;
    }
    // This has to stop the test on a wrong count, because the loop indexes with % 15 and would
    // read past the end of a shorter ring.
    ASSERT_EQ(ring.size(), 15u);
    const Vec2 centre = tobbin.BodyPosition();
    // A launched body ends where it stood, x = -2, with 0.01 of slack. A sliding one must have
    // moved more than one unit right, past x = -1.
    EXPECT_GT(centre.x, death.launch ? -2.01f : -1.0f) << "the ring is centred where the body ended";
    for (size_t i = 0; i < ring.size(); ++i) {
        // Shots start one unit from the centre. A position taken after a shot had flown on would
        // miss this tolerance.
        EXPECT_NEAR(Vec2::Distance(ring[i].position, centre), 1.0f, 1e-3f);
        EXPECT_NEAR(Utils::Vector2ToDegrees(ring[i].position - centre), ring[i].degrees, 1e-2f)
            << "flies outward";
        EXPECT_NEAR(ring[i].speed, 4.0f, 1e-3f);
        // (i + 14) % 15 is the shot before this one, with shot 14 before shot 0. Fifteen shots
        // round 360 degrees lie 24 apart; where the circle closes, angles such as 0 and 336 differ
        // by -336, which has to come back as 24.
        const float step = Utils::ConvertReflexAngle(ring[i].degrees - ring[(i + 14) % 15].degrees);
        EXPECT_NEAR(step, 24.0f, 1e-2f) << "evenly round the full circle";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, EnemyTobbinDeath,
                         testing::Values(TobbinCase{"Normal", false, false, false},
                                         TobbinCase{"HardLaunched", true, true, true},
                                         TobbinCase{"HardSliding", true, false, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EnemyTobbinDeath, TheRingTakesItsSizeAndSpeedFromTheData) {
    EnemyFixture fixture({0.0f, 12.5f});
    fixture.SetHardMode(true);
    auto& tobbin = fixture.AddEnemy<game::EnemyTobbin>({-2.0f, 1.0f});
    // Both fields are set before the kill, since a launched death releases the ring within Damage.
    tobbin.m_ringShots = 6;
    tobbin.m_ringShotSpeed = 7.0f;
    tobbin.Damage(5, {-3.0f, 1.0f}, true);
    const auto ring = fixture.ActiveShots(kRingShot);
    ASSERT_EQ(ring.size(), 6u);
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i].speed, 7.0f, 1e-3f);
        // The previous shot again, now with six in the ring: 360 / 6 = 60 degrees.
        EXPECT_NEAR(Utils::ConvertReflexAngle(ring[i].degrees - ring[(i + 5) % 6].degrees), 60.0f, 1e-2f);
    }
}

struct DragonmuteCase {
    const char* name;
    bool hard;
    bool launch;
    size_t shots;
};

class DragonmuteDeath : public testing::TestWithParam<DragonmuteCase> {};

TEST_P(DragonmuteDeath, ReleasesItsBurstWhereItEnds) {
    const DragonmuteCase& death = GetParam();
    EnemyFixture fixture({0.0f, 12.5f}); // out of the burst's way
    fixture.SetHardMode(death.hard);
    game::Enemy& dragonmute = fixture.Spawn("Dragonmute", {-2.0f, 1.0f});
    dragonmute.Damage(dragonmute.m_health, {-3.0f, 1.0f}, death.launch);
    const auto burst =
        death.launch ? fixture.ActiveShots(kRingShot) : fixture.FramesRecordingShots(40, kRingShot);
    EXPECT_FALSE(dragonmute.GetObject().IsActiveInHierarchy());
    ASSERT_EQ(burst.size(), death.shots);
    const Vec2 centre = dragonmute.BodyPosition();
    EXPECT_GT(centre.x, death.launch ? -2.01f : -1.0f) << "the burst leaves from where the body ended";
    for (const auto& shot : burst) {
        EXPECT_NEAR(Vec2::Distance(shot.position, centre), 1.0f, 1e-3f);
        EXPECT_NEAR(Utils::Vector2ToDegrees(shot.position - centre), shot.degrees, 1e-2f) << "flies outward";
    }
    // One for the whole burst, not one for each shot.
    EXPECT_EQ(fixture.Played("Dragonmute_Burst"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, DragonmuteDeath,
                         testing::Values(DragonmuteCase{"Normal", false, false, 12},
                                         DragonmuteCase{"HardLaunched", true, true, 16}),
                         [](const auto& tested) { return std::string(tested.param.name); });

class LaunchedEnemyLook : public testing::TestWithParam<bool> {};

TEST_P(LaunchedEnemyLook, TheThrownBodyLooksLikeTheVictimAndFlashesWhiteForATenthOfASecond) {
    const bool flipped = GetParam();
    EnemyFixture fixture({0.0f, 12.5f});
    auto& enemy = fixture.AddEnemy<game::Enemy>({0.0f, 0.0f});
    auto* look = enemy.m_spriteRenderer->GetComponent<engine::SpriteRenderer>();
    const engine::Sprite* sprite = fixture.Combat().Game().Assets().Find<engine::Sprite>("Angel_0");
    ASSERT_NE(sprite, nullptr);
    look->m_sprite = sprite;
    look->m_flipX = flipped;

    // The hit comes from (-1, -1) towards a body at the origin, so it points along (1, 1), which
    // is the 45 degrees checked at the end.
    enemy.Damage(1, {-1.0f, -1.0f}, true);
    engine::SceneObject* thrown = fixture.World().Find("Projectile_LaunchedEnemy");
    ASSERT_NE(thrown, nullptr);
    auto& body = *thrown->GetComponent<game::LaunchedEnemy>();
    EXPECT_EQ(body.m_spriteRenderer->m_sprite, sprite);
    EXPECT_EQ(body.m_spriteRenderer->m_flipX, flipped);
    EXPECT_EQ(body.m_spriteMask->m_sprite, sprite);
    // The mask is mirrored through a negative x scale, while the renderer uses its flip flag. Both
    // have to agree, or the mask would not cover the flipped sprite.
    EXPECT_FLOAT_EQ(body.m_spriteMask->GetTransform().LocalScale().x, flipped ? -1.0f : 1.0f);
    EXPECT_EQ(body.m_hitMask->m_color, engine::Color::White());

    // A tenth of a second is six frames, so the checks stand at five and seven, clear of the frame
    // on which the flash ends.
    fixture.Frames(5); // 0.083 s
    EXPECT_EQ(body.m_hitMask->m_color, engine::Color::White());
    fixture.Frames(2); // 0.117 s
    EXPECT_EQ(body.m_hitMask->m_color, engine::Color::Clear());
    const Vec2 velocity = body.m_rb->Velocity();
    EXPECT_NEAR(Utils::Vector2ToDegrees(velocity), 45.0f, 0.5f) << "it flies along the hit";
}

INSTANTIATE_TEST_SUITE_P(Mirroring, LaunchedEnemyLook, testing::Bool(),
                         [](const auto& tested) { return tested.param ? "Flipped" : "Plain"; });

} // namespace
