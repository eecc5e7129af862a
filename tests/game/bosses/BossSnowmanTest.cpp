/*
 * Follows the Snowman boss, and the umbrella boss that shares its states, through its attacks:
 * bullet streams, a charge that runs to a wall, and a leap when the player is out of sight. A new
 * boss opens with the streams; setting m_pattern to 1 right after the spawn makes the charge come
 * first. Tests then run a counted number of frames to reach a phase and check m_state, the body,
 * the effects and the recorded shots. The waits add up the phases, so a change to the boss's
 * timing has to be carried over here.
 */
#include "game/bosses/BossSnowman.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bosses/BossUmbrella.h"
#include "game/player/Player.h"
#include "game/round/GameSceneManager.h"
#include "tests/support/EnemyFixture.h"
#include "tests/support/PhysicsFixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::BossSnowman;
using State = BossSnowman::UmbrellaState;
using testing_support::EnemyFixture;

// Counts frames at 60 per second, rounded to the nearest: 1.5 + 0.75 s gives 135. Callers add a
// few frames to get past a change of phase, or subtract some to arrive before it.
int Seconds(float seconds) {
    return static_cast<int>(seconds * 60.0f + 0.5f);
}

struct StreamCase {
    const char* name;
    bool hard;
    size_t streams; // volleys, and bullets in each
    float spread;   // the most a later volley turns off the player, in degrees
};

class SnowmanStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(SnowmanStreams, AreVolleysOfBulletsOnOneHeadingAtRisingSpeeds) {
    const StreamCase& streams = GetParam();
    EnemyFixture fixture({0.0f, -4.0f});
    fixture.SetHardMode(streams.hard);
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {0.0f, 4.0f});
    // A higher fire rate shortens the wait before the first volley, hence the division. Two frames
    // are taken off so that the first bullet is recorded.
    fixture.Frames(Seconds(1.5f / boss.m_fireRateMult) - 2);
    const auto shots = fixture.FramesRecordingShots(Seconds(1.6f), boss.m_projectile);
    // As many bullets as volleys: 5 x 5 = 25 in normal mode and 7 x 7 = 49 in hard mode. The
    // indexing below relies on each volley's bullets being recorded one after another.
    ASSERT_EQ(shots.size(), streams.streams * streams.streams);
    for (size_t volley = 0; volley < streams.streams; ++volley) {
        const auto& first = shots[volley * streams.streams];
        // The player is straight below, at -90 degrees. The first volley may be 8 degrees off;
        // later ones may add their spread, up to 28 in normal and 38 in hard mode.
        EXPECT_NEAR(first.degrees, -90.0f, volley == 0 ? 8.0f : streams.spread + 8.0f)
            << "volley " << volley << (volley == 0 ? ": straight at the player below" : "");
        for (size_t i = 0; i < streams.streams; ++i) {
            const auto& shot = shots[volley * streams.streams + i];
            // Each bullet is 1.2 faster than the one before: 2.4, 3.6 and so on, up to 7.2 for the
            // fifth and 9.6 for the seventh. This pulls the volley apart along its heading.
            EXPECT_NEAR(shot.speed, 2.4f + 1.2f * static_cast<float>(i), 1e-3f);
            EXPECT_NEAR(shot.degrees, first.degrees, 1e-3f) << "a volley is one line";
        }
    }
    // The streams have handed over to the charge, which is the next pattern.
    EXPECT_EQ(boss.m_pattern, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, SnowmanStreams,
                         testing::Values(StreamCase{"Normal", false, 5, 20.0f},
                                         StreamCase{"Hard", true, 7, 30.0f}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct WarningCase {
    float distance;
    int sparkles;
};

class SnowmanChargeWarning : public testing::TestWithParam<WarningCase> {};

TEST_P(SnowmanChargeWarning, LaysOneSparkleEveryTwoAndAHalfUnits) {
    EnemyFixture fixture({8.0f, 8.0f});
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-8.0f, -8.0f});
    // The difference is what counts, so shine effects already present do not matter.
    const int before = fixture.Combat().ActiveCount("Particle_Shine");
    // Starts the warning by itself instead of waiting for a charge. The 0.7 s that follow end
    // before the boss's first attack, due at 1.5 s. The direction has length 2, yet the expected
    // counts depend on the distance alone.
    boss.StartRoutine(boss.ChargeWarning({2.0f, 0.0f}, GetParam().distance));
    fixture.Frames(Seconds(0.7f));
    EXPECT_EQ(fixture.Combat().ActiveCount("Particle_Shine") - before, GetParam().sparkles);
}

// At 2.5 units apart, 15 gives 6 sparkles and 6.25 gives 2, with nothing for the remaining half
// step. A distance of 1 is shorter than one step and still gets 1.
INSTANTIATE_TEST_SUITE_P(Distances, SnowmanChargeWarning,
                         testing::Values(WarningCase{1.0f, 1}, WarningCase{15.0f, 6}, WarningCase{6.25f, 2}));

TEST(Snowman, AChargeEndsAtTheWallInABurst) {
    EnemyFixture fixture({0.0f, 3.0f});
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-6.0f, 3.0f});
    // Makes the charge the first attack. It winds up after 1.5 s and starts to run about one
    // second later.
    boss.m_pattern = 1;
    fixture.Frames(Seconds(1.5f) + 2);
    EXPECT_EQ(boss.m_state, State::None) << "winding up";
    // The aim is frozen: the player steps out of the way and the charge runs on to the wall.
    fixture.GetPlayer().GetTransform().SetPosition(Vec2{0.0f, -5.0f});
    fixture.Frames(Seconds(1.0f));
    EXPECT_EQ(boss.m_state, State::Charging);
    // The body has to be dynamic while it runs so that the wall can stop it; it is kinematic again
    // once the charge is over.
    EXPECT_FALSE(boss.m_rb->IsKinematic());
    auto* trail = boss.m_chargeSprite->GetComponent<engine::SpriteRenderer>();
    fixture.Frames(1);
    EXPECT_TRUE(trail->IsEnabled()) << "the charge effect shows";
    // One second is enough to cross the arena. The recording covers the rest of the run as well as
    // the impact, so the count of 18 also shows that a normal charge sheds no bullets on its way.
    const auto shots = fixture.FramesRecordingShots(Seconds(1.0f), boss.m_projectile);
    EXPECT_EQ(boss.m_state, State::Aiming);
    EXPECT_TRUE(boss.m_rb->IsKinematic());
    EXPECT_GT(boss.BodyPosition().x, 6.0f) << "ran across to the east wall";
    EXPECT_EQ(shots.size(), 18u) << "the wall burst of normal mode";
    EXPECT_EQ(fixture.Combat().ActiveCount("Smoke_Big"), 1);
    EXPECT_FALSE(trail->IsEnabled());
}

TEST(Snowman, AChargeThatStartsAgainstAWallLeavesIt) {
    // The boss stands where its last charge ended, touching the south wall; the player is up and
    // to the east. The wall behind it must not end the new charge the moment the body wakes.
    EnemyFixture fixture({4.0f, 0.0f});
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-6.0f, -8.96f});
    boss.m_pattern = 1;
    fixture.Frames(Seconds(2.5f) + 2);
    ASSERT_EQ(boss.m_state, State::Charging);
    const Vec2 start = boss.BodyPosition();
    fixture.Frames(Seconds(0.3f));
    EXPECT_EQ(boss.m_state, State::Charging) << "still running";
    // At about 20 units per second the boss covers some 6 units in 0.3 s. A limit of 4 allows for
    // a slow start but not for being held at the wall.
    EXPECT_GT(Vec2::Distance(boss.BodyPosition(), start), 4.0f);
    EXPECT_EQ(fixture.Combat().ActiveCount("Smoke_Big"), 0) << "no burst at the start";
}

TEST(Snowman, AHardChargeOpensWithARingShedsATrailAndEndsInASprayAndARing) {
    EnemyFixture fixture({0.0f, 3.0f});
    fixture.SetHardMode(true);
    fixture.GetPlayer().m_invincible = true;
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-6.0f, 3.0f});
    boss.m_pattern = 1;
    // Hard mode divides the 1.5 s wait by 1.5, so the wind-up begins after one second.
    fixture.Frames(Seconds(1.5f / 1.5f) + 2);
    ASSERT_EQ(boss.m_state, State::None) << "winding up";
    fixture.GetPlayer().GetTransform().SetPosition(Vec2{0.0f, -5.0f});
    size_t last = 0;
    int frames = 0;
    // Advances one frame at a time until the charge begins, for at most a second. The check looks
    // at the frame before, so the frame that starts the charge escapes it and leaves its 15
    // bullets in last.
    while (boss.m_state != State::Charging && frames++ < Seconds(1.0f)) {
        EXPECT_EQ(last, 0u) << "nothing while winding up";
        last = fixture.FramesRecordingShots(1, boss.m_projectile).size();
    }
    ASSERT_EQ(boss.m_state, State::Charging);
    EXPECT_EQ(last, 15u) << "the opening ring";
    int trail = 0;
    int charging = 0;
    while (boss.m_state == State::Charging && charging++ < Seconds(2.5f)) {
        last = fixture.FramesRecordingShots(1, boss.m_projectile).size();
        // Counts a frame's bullets if the boss is still charging afterwards. The frame that hits
        // the wall is therefore left out of the trail, and its burst stays in last.
        trail += boss.m_state == State::Charging ? static_cast<int>(last) : 0;
    }
    EXPECT_EQ(last, 24u + 15u) << "the wall burst: a random spray and a ring";
    const float seconds = static_cast<float>(charging) / 60.0f;
    // A run of 36 frames, for example, lasts 0.6 s and predicts 4.8 bullets, so 4 to 6 pass. The
    // margin absorbs where the first and last bullets fall.
    EXPECT_NEAR(static_cast<float>(trail), seconds / 0.125f, 1.5f) << "one trail bullet every 0.125 s";
    EXPECT_GT(boss.BodyPosition().x, 6.0f) << "ran across to the east wall";
}

TEST(Snowman, AChargeThroughThePlayerHurtsThemAndRunsOn) {
    EnemyFixture fixture({0.0f, 3.0f});
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-6.0f, 3.0f});
    boss.m_pattern = 1;
    fixture.Frames(Seconds(2.5f) + 2);
    ASSERT_EQ(boss.m_state, State::Charging);
    // Read once the charge is running but before it reaches the player, who is left vulnerable in
    // this test. Exactly one life may go, however many frames the two overlap.
    const int32_t lives = fixture.GetPlayer().m_health;
    fixture.Frames(Seconds(0.3f)); // 6 units: through the player's spot
    EXPECT_EQ(fixture.GetPlayer().m_health, lives - 1);
    EXPECT_EQ(boss.m_state, State::Charging) << "the player is no wall";
    EXPECT_EQ(fixture.Combat().ActiveCount("Smoke_Big"), 0);
}

TEST(Snowman, KilledWhileChargingItStopsWithTheWeaponLowered) {
    EnemyFixture fixture({0.0f, 3.0f});
    fixture.GetPlayer().m_invincible = true;
    // The umbrella boss is used because it has the weapon parts checked below.
    auto& boss = fixture.Combat().SpawnAs<game::BossUmbrella>("Boss_Umbrella", {-6.0f, 3.0f});
    boss.m_pattern = 1;
    fixture.Frames(Seconds(2.5f) + 3);
    ASSERT_EQ(boss.m_state, State::Charging);
    boss.Damage(10000, {-7.0f, 3.0f}, false);
    // No frame runs after the hit, so the state, the pivots and the flip must be put back within
    // Damage itself.
    EXPECT_EQ(boss.m_state, State::None);
    EXPECT_FLOAT_EQ(boss.m_weaponPivot->GetTransform().LocalRotation(), -45.0f);
    EXPECT_FLOAT_EQ(boss.m_chargePivot->GetTransform().LocalRotation(), 0.0f);
    EXPECT_FALSE(boss.m_weaponSprite->GetComponent<engine::SpriteRenderer>()->m_flipY);
    EXPECT_EQ(fixture.Combat().ActiveCount("UI_Target"), 0);
}

TEST(Snowman, OutOfSightItLeapsOntoWhereThePlayerStood) {
    EnemyFixture fixture({7.0f, 7.0f});
    fixture.GetPlayer().m_invincible = true;
    // Placed in the opposite corner, where the boss does not see the player, so it leaps in place
    // of its pattern attack.
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-7.0f, -7.0f});
    auto* body = boss.m_spriteRenderer->GetComponent<engine::SpriteRenderer>();
    fixture.Frames(Seconds(1.5f + 0.75f) + 3);
    EXPECT_FALSE(boss.m_collider->IsEnabled()) << "in the air";
    // The height is carried by this pivot while the boss is in the air, so it has to be back at
    // zero after the landing or the sprite would stay above the body.
    EXPECT_GT(boss.m_chargePivot->GetTransform().LocalPosition().y, 0.0f);
    // The rise takes 1.5 s. After it the boss is hidden and the marker shows; the descent is over
    // within the next 2.5 s.
    fixture.Frames(Seconds(1.5f) + 2);
    EXPECT_EQ(fixture.Combat().ActiveCount("UI_Target"), 1) << "the landing is marked";
    EXPECT_FALSE(body->IsEnabled()) << "out of view";
    fixture.Frames(Seconds(2.5f));
    // Compared without a tolerance: on open ground the landing point is the player's position
    // itself.
    EXPECT_EQ(boss.BodyPosition(), (Vec2{7.0f, 7.0f}));
    EXPECT_TRUE(boss.m_collider->IsEnabled());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(boss.m_state, State::Aiming);
    EXPECT_EQ(boss.m_chargePivot->GetTransform().LocalPosition(), engine::Vec3{});
    EXPECT_EQ(fixture.Combat().ActiveCount("UI_Target"), 0);
    EXPECT_EQ(fixture.Combat().ActiveCount("Smoke_Big"), 1);
    EXPECT_EQ(boss.m_pattern, 0) << "a leap leaves the pattern alone";
}

TEST(Snowman, ALeapComesDownClearOfWallsForItsWholeBody) {
    // The player stands just under a block: a 1 x 1 box there is free, the boss's body is not.
    EnemyFixture fixture({7.0f, 7.0f});
    fixture.GetPlayer().m_invincible = true;
    constexpr float kBlockFace = 7.8f;
    // The centre lies half a unit above the face, so the underside of the block is at y = 7.8. The
    // player at y = 7 has room for a box reaching 7.5, but the boss reaches 1.05 above its centre,
    // to 8.05. It has to come down at about 6.75 or lower.
    testing_support::AddWall(fixture.World(), "Block", {7.0f, kBlockFace + 0.5f}, {4.0f, 1.0f});
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>("Boss_Snowman", {-7.0f, -7.0f});
    fixture.Frames(Seconds(1.5f + 0.75f + 1.5f) + 5);
    ASSERT_NE(boss.m_target.Get(), nullptr) << "the landing is marked";
    const Vec2 marked = boss.m_target->GetTransform().Position().XY();
    fixture.Frames(Seconds(2.5f));
    ASSERT_EQ(boss.m_state, State::Aiming) << "landed";
    // The marker must already show the corrected spot. A boss that landed on the player and was
    // then pushed out of the block would end up away from it.
    EXPECT_LT(Vec2::Distance(boss.BodyPosition(), marked), 0.05f) << "it stays where it came down";
    EXPECT_LE(boss.BodyPosition().y + 1.05f, kBlockFace + 0.01f) << "its body clears the block";
}

class LeapingBoss : public testing::TestWithParam<const char*> {};

TEST_P(LeapingBoss, ComesDownOnThePlayerInALevelBeforeTheCurrentOne) {
    // The player went back to the first level (its mist long lifted); the boss is in the second.
    EnemyFixture fixture({-7.0f, 7.0f});
    fixture.GetPlayer().m_invincible = true;
    game::GameSceneManager& scene = fixture.Combat().Scene();
    // Two level areas side by side: the first spans x from -9 to -1, the second x from 1 to 9.
    // With m_level at 1 the second is current, and a landing confined to it could not reach the
    // player at x = -7.
    scene.m_boxSpawnBoundsBottomLeft = {{-9.0f, -9.0f}, {1.0f, -9.0f}};
    scene.m_boxSpawnBoundsTopRight = {{-1.0f, 9.0f}, {9.0f, 9.0f}};
    scene.m_level = 1;
    auto& boss = fixture.Combat().SpawnAs<BossSnowman>(GetParam(), {7.0f, -7.0f});
    // The whole leap in one go: the wait, the take-off, the rise and the descent make 6.25 s, or
    // 375 frames.
    fixture.Frames(Seconds(1.5f + 0.75f + 1.5f + 2.5f) + 7);
    ASSERT_EQ(boss.m_state, State::Aiming) << "landed";
    EXPECT_EQ(boss.BodyPosition(), (Vec2{-7.0f, 7.0f}));
}

// Both pools are spawned as BossSnowman, so the same leap is checked on the umbrella boss too.
INSTANTIATE_TEST_SUITE_P(Bosses, LeapingBoss, testing::Values("Boss_Snowman", "Boss_Umbrella"));

} // namespace
