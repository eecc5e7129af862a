/*
 * Checks how the enemy kinds differ in firing and behaviour: fans, aimed shots with spread,
 * turning streams, calls, and alternating runs and rests. A typical test places the player through
 * the fixture, adds one enemy, shortens its fire timer or raises its rate, and records the shots
 * that appear over a number of frames. Angles are compared as wrapped differences, so results near
 * 180 degrees do not break the checks. Timers are overridden after the enemy is added, because
 * activation sets them.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/EnemyAngel.h"
#include "game/combat/EnemyDevil.h"
#include "game/combat/EnemyFireball.h"
#include "game/combat/EnemyListener.h"
#include "game/combat/EnemyPellik.h"
#include "game/combat/EnemyQuillet.h"
#include "game/combat/EnemyTobbin.h"
#include "game/core/Utils.h"
#include "game/player/Player.h"
#include "tests/support/EnemyFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::Enemy;
using game::Utils;
using testing_support::EnemyFixture;
using Shots = std::vector<EnemyFixture::Shot>;

constexpr float kAngleTolerance = 1e-3f;

// The signed difference b - a in degrees, in -180..180.
float AngleBetween(float a, float b) {
    return Utils::ConvertReflexAngle(b - a);
}

// The direction from the enemy's muzzle (half a unit to its right) to the player.
float AimFrom(Vec2 enemy, Vec2 player) {
    // For an enemy at (3, -2) and a player at (-2, 4) the direction is that of (-5.5, 6). Leaving
    // out the muzzle offset would shift every expected angle by more than the tolerance allows.
    return Utils::Vector2ToDegrees(player - (enemy + Vec2{0.5f, 0.0f}));
}

struct FanCase {
    const char* name;
    bool hard;
    int32_t amount;
    std::vector<float> offsets; // from the direction to the player
};

class EnemyAngelFan : public testing::TestWithParam<FanCase> {};

TEST_P(EnemyAngelFan, FiresAnEvenFanCentredOnThePlayerAtTheShotsOwnSpeed) {
    const FanCase& fan = GetParam();
    EnemyFixture fixture({-2.0f, 4.0f});
    fixture.SetHardMode(fan.hard);
    auto& angel = fixture.AddEnemy<game::EnemyAngel>({3.0f, -2.0f});
    angel.m_projectileAmount = fan.amount;
    // A timer of 0.01 s is shorter than one frame of about 0.0167 s, so the single frame stepped
    // next fires the whole fan.
    angel.m_fireTimer = 0.01f;
    const Shots shots = fixture.FramesRecordingShots(1, EnemyFixture::kEnemyShot);
    // The sizes must match before the loop, which indexes the offsets by shot number. The order
    // matters as well: the fan is expected from -60 upwards.
    ASSERT_EQ(shots.size(), fan.offsets.size());
    const float aim = AimFrom({3.0f, -2.0f}, {-2.0f, 4.0f});
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NEAR(AngleBetween(aim, shots[i].degrees), fan.offsets[i], kAngleTolerance) << "shot " << i;
        EXPECT_NEAR(shots[i].speed, 6.0f, 1e-3f) << "no hard-mode speed-up for the fan";
    }
}

// The fan spans 120 degrees in both modes. Normal mode divides it by 5 - 1 = 4 gaps of 30; hard
// mode fires seven shots for the same amount of 5, giving 6 gaps of 20. A single shot has no gap
// and stays on the -60 edge instead of being centred.
INSTANTIATE_TEST_SUITE_P(Modes, EnemyAngelFan,
                         testing::Values(FanCase{"Normal", false, 5, {-60, -30, 0, 30, 60}},
                                         FanCase{"Hard", true, 5, {-60, -40, -20, 0, 20, 40, 60}},
                                         FanCase{"SingleShotAtTheEdge", false, 1, {-60}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct SpreadCase {
    const char* name;
    bool listener;
    bool hard;
    float spread;
    float speed;
};

class EnemyAimedShot : public testing::TestWithParam<SpreadCase> {};

TEST_P(EnemyAimedShot, FiresOneShotWithinHalfTheSpreadOfThePlayer) {
    const SpreadCase& spread = GetParam();
    // The player stands outside the arena, so that the shots end on the walls.
    const Vec2 player{0.0f, 12.5f};
    EnemyFixture fixture(player);
    fixture.SetHardMode(spread.hard);
    const Vec2 at{-7.0f, 1.0f};
    // Both branches can bind to one EnemyDevil reference because the listener derives from the
    // devil, so the rest of the test treats the two alike.
    game::EnemyDevil& enemy =
        spread.listener ? fixture.AddEnemy<game::EnemyListener>(at) : fixture.AddEnemy<game::EnemyDevil>(at);
    EXPECT_FLOAT_EQ(enemy.m_spread, spread.spread) << "the kind's own default";
    enemy.m_fireRate = 30.0f; // a shot every 0.1 s (0.067 s in hard mode)
    enemy.m_fireTimer = 0.01f;
    // 240 frames are 4 s, enough for about 40 shots in normal mode and more in hard mode. The
    // minimum of 30 leaves room for intervals rounded up to whole frames.
    const Shots shots = fixture.FramesRecordingShots(240, EnemyFixture::kEnemyShot);
    ASSERT_GE(shots.size(), 30u);
    const float aim = AimFrom(at, player);
    // The limits start at opposite ends of the possible range, so the first shot replaces both.
    float least = 180.0f;
    float most = -180.0f;
    for (const auto& shot : shots) {
        const float offset = AngleBetween(aim, shot.degrees);
        least = std::min(least, offset);
        most = std::max(most, offset);
        EXPECT_NEAR(shot.speed, spread.speed, 1e-3f);
    }
    EXPECT_GE(least, -0.5f * spread.spread - kAngleTolerance);
    EXPECT_LE(most, 0.5f * spread.spread + kAngleTolerance);
    // With a spread of 90 the offsets must stay within 45 either side and still cover more than 54
    // degrees; an enemy that aimed straight at the player would fail here.
    EXPECT_GT(most - least, 0.6f * spread.spread) << "the spread is drawn at random";
}

// The listener's 9.0 is the ordinary speed of 6.0 times the hard-mode factor of 1.5.
INSTANTIATE_TEST_SUITE_P(Kinds, EnemyAimedShot,
                         testing::Values(SpreadCase{"Devil", false, false, 5.0f, 6.0f},
                                         SpreadCase{"ListenerHard", true, true, 90.0f, 9.0f}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EnemyPellik, StreamsShotsElevenAndAQuarterDegreesApartTurningOneWayForItsLife) {
    EnemyFixture fixture({0.0f, 13.0f}); // outside the arena: the stream ends on the walls
    fixture.SetHardMode(true);
    auto& pellik = fixture.AddEnemy<game::EnemyPellik>({0.0f, 0.0f});
    pellik.m_fireRate = 20.0f;
    // The enemy starts the loop inactive so that each pass begins with a real activation, which is
    // when the turning sense is drawn.
    pellik.GetObject().SetActive(false);
    bool seen[2] = {false, false};
    // The loop stops once both senses have turned up. If they are equally likely, twelve lives
    // miss one of them about once in 2048 runs.
    for (int life = 0; life < 12 && !(seen[0] && seen[1]); ++life) {
        pellik.GetObject().SetActive(true);
        // The interval is 3 / 20 = 0.15 s, cut to 0.1 s by hard mode, so 60 frames give about ten
        // shots. Rounding each interval up to seven frames still leaves eight.
        const Shots shots = fixture.FramesRecordingShots(60, EnemyFixture::kEnemyShot);
        ASSERT_GE(shots.size(), 8u);
        const float step = pellik.m_clockwise ? -11.25f : 11.25f; // clockwise: decreasing angles
        for (size_t i = 1; i < shots.size(); ++i) {
            // Thirty-two steps of 11.25 make a full turn. The wrapped difference keeps the step
            // right where the stream crosses 180 degrees.
            EXPECT_NEAR(AngleBetween(shots[i - 1].degrees, shots[i].degrees), step, kAngleTolerance);
            EXPECT_NEAR(shots[i].speed, 9.0f, 1e-3f)
                << "hard mode: the fire-rate multiplier speeds the stream";
        }
        seen[pellik.m_clockwise ? 1 : 0] = true;
        pellik.GetObject().SetActive(false);
        fixture.Frames(120); // the stream ends on the walls
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "each life draws its turning sense";
}

TEST(EnemyFireCycle, OnlyTheFiringKindsRunIt) {
    EnemyFixture fixture({-6.0f, 0.0f});
    auto& devil = fixture.AddEnemy<game::EnemyDevil>({2.0f, 3.0f});
    auto& tobbin = fixture.AddEnemy<game::EnemyTobbin>({2.0f, -3.0f});
    // Both timers would run out within the first frame, so the tobbin's silence cannot be put down
    // to a longer wait.
    devil.m_fireTimer = tobbin.m_fireTimer = 0.01f;
    const Shots shots = fixture.FramesRecordingShots(1, EnemyFixture::kEnemyShot);
    ASSERT_EQ(shots.size(), 1u);
    // The two enemies stand at y = 3 and y = -3, and the muzzle offset is purely horizontal, so
    // the height of the shot tells who fired it.
    EXPECT_NEAR(shots[0].position.y, 3.0f, 1e-3f) << "the devil's shot; the tobbin never fires";
    EXPECT_EQ(fixture.Played(devil.m_fireSfxName), 1);
    EXPECT_FLOAT_EQ(tobbin.m_fireTimer, 0.01f) << "its timer does not even count";
}

struct QuilletCase {
    const char* name;
    float enemyX;
    float playerX;
    long calls;
    size_t shots;
};

class EnemyQuilletCalls : public testing::TestWithParam<QuilletCase> {};

TEST_P(EnemyQuilletCalls, CallsWithinRangeEvenWhenItDoesNotFire) {
    EnemyFixture fixture({GetParam().playerX, 0.0f});
    fixture.AddEnemy<game::EnemyQuillet>({GetParam().enemyX, 0.0f});
    const Shots shots = fixture.FramesRecordingShots(420, EnemyFixture::kEnemyShot); // 7 s
    EXPECT_EQ(fixture.Played("Quillet_Idle"), GetParam().calls);
    EXPECT_EQ(shots.size(), GetParam().shots);
}

// The distances are 16, 2 and 8. The middle row separates the two rules: at 2 units the quillet
// still calls twice but fires nothing.
INSTANTIATE_TEST_SUITE_P(Distances, EnemyQuilletCalls,
                         testing::Values(QuilletCase{"BeyondRange", -8.0f, 8.0f, 0, 0},
                                         QuilletCase{"TooCloseToFire", 2.0f, 0.0f, 2, 0},
                                         QuilletCase{"InRange", 8.0f, 0.0f, 2, 6}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(EnemyFireball, RunsThenRestsFacingThePlayerInTurn) {
    EnemyFixture fixture({-6.0f, 0.0f});
    fixture.GetPlayer().m_invincible = true; // the chase reaches the player: keep the run going
    auto& fireball = fixture.Spawn<game::EnemyFireball>("Fireball", {3.0f, 0.0f});
    fireball.runTime = 2.0f;
    fireball.idleTime = 1.0f;
    // The timer is reset after the durations change, so that the first run lasts the 2 s set here.
    fireball.ResetRunTimer();
    auto* animator = fireball.m_animator->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);

    // How long "isIdle" holds each value, in frames, over 6.5 s.
    std::vector<int> phases{0};
    bool idle = animator->GetBool("isIdle");
    EXPECT_FALSE(idle) << "it starts running";
    for (int frame = 0; frame < 390; ++frame) {
        fixture.Frames(1);
        // A change opens a new counter before the increment below, so the frame on which the flag
        // flips counts towards the new phase.
        if (animator->GetBool("isIdle") != idle) {
            idle = !idle;
            phases.push_back(0);
        }
        ++phases.back();
        EXPECT_EQ(fireball.m_currentBehaviour,
                  idle ? Enemy::EnemyBehaviour::Stationary : Enemy::EnemyBehaviour::Chase);
        if (idle && frame % 10 == 0) {
            EXPECT_TRUE(fireball.m_spriteRenderer->GetComponent<engine::SpriteRenderer>()->m_flipX)
                << "resting, it faces the player on its left";
        }
    }
    // 390 frames hold 120 + 60 + 120 + 60 = 360 frames of full phases and the start of a third
    // run.
    ASSERT_GE(phases.size(), 4u);
    // The last phase is left out because the recording cuts it short. Even indices are runs of 120
    // frames and odd ones rests of 60, with two frames of slack for the switch.
    for (size_t i = 0; i + 1 < phases.size(); ++i) {
        EXPECT_NEAR(phases[i], i % 2 == 0 ? 120 : 60, 2) << "phase " << i;
    }
}

} // namespace
