/*
 * Checks the angle, random, index and pointer helpers, along with the random generator they draw
 * from. Most tests compare results with values worked out by hand. Random draws use fixed seeds,
 * so a failure can be repeated. The pointer test runs a whole game with a camera, because its
 * result depends on the view.
 */
#include "game/core/Utils.h"

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "tests/support/PresentationGame.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using game::Utils;

// Angles are brought into -180 to 180 by whole turns: 181 - 360 = -179 and -450 + 360 = -90. Both
// ends of the range are kept as they are, so 180 does not become -180.
TEST(Utils, ConvertReflexAngle) {
    const std::pair<float, float> cases[] = {{180, 180},  {-180, -180}, {181, -179}, {-181, 179}, {360, 0},
                                             {-450, -90}, {270, -90},   {-270, 90},  {540, 180},  {720, 0}};
    for (const auto& [in, out] : cases) {
        EXPECT_NEAR(Utils::ConvertReflexAngle(in), out, 1e-4f) << in;
    }
}

TEST(Utils, AngleAndDirectionConversions) {
    const auto up = Utils::DegreesToVector2(90.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    EXPECT_NEAR(up.y, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Utils::Vector2ToDegrees({0, -1}), -90.0f);
    // A zero vector has no direction; the result is defined as 0 instead of being an error.
    EXPECT_FLOAT_EQ(Utils::Vector2ToDegrees({0, 0}), 0.0f);
    EXPECT_NEAR(Utils::Vector2ToRadians({-1, 0}), Utils::kPi, 1e-6f);
    EXPECT_NEAR(Utils::Sin01(1.0f), 1.0f, 1e-6f);
    // The input counts in quarter turns: 1 is the peak, 2 is back at zero and -1 is the lowest
    // point.
    EXPECT_NEAR(Utils::Sin01(2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Utils::Sin01(-1.0f), -1.0f, 1e-6f);
}

TEST(Utils, RandomFromIntPoolDrawsWithoutRepetition) {
    engine::Random random(7);
    std::vector<int32_t> pool{5, 6, 7};
    auto drawn = Utils::RandomFromIntPool(random, pool, 3, false);
    EXPECT_EQ(pool, (std::vector<int32_t>{5, 6, 7})) << "without remove the caller's pool is untouched";
    // The draw order is random, so both sides are compared in sorted order.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int32_t>{5, 6, 7}));

    drawn = Utils::RandomFromIntPool(random, pool, 3, true);
    EXPECT_TRUE(pool.empty()) << "with remove every drawn value leaves the pool";
    // Drawing nothing from the pool just emptied is allowed and gives an empty list.
    EXPECT_TRUE(Utils::RandomFromIntPool(random, pool, 0, true).empty());
}

TEST(Utils, RandomFromIntPoolReachesEveryOrder) {
    engine::Random random(3);
    std::set<std::vector<int32_t>> orders;
    for (int i = 0; i < 200; ++i) {
        std::vector<int32_t> pool{1, 2, 3};
        orders.insert(Utils::RandomFromIntPool(random, pool, 3, false));
    }
    // Three values have 3! = 6 orders. A biased shuffle that cannot produce one of them would
    // leave the set smaller.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(Utils, GenerateIndexPool) {
    EXPECT_EQ(Utils::GenerateIndexPool(4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Utils::GenerateIndexPool(0).empty());
    // A negative count is treated like zero.
    EXPECT_TRUE(Utils::GenerateIndexPool(-2).empty());
}

// The integer range leaves out its upper bound, so Range(2, 5) gives 2, 3 or 4, while the float
// range may return either end.
TEST(Random, RangesKeepTheirBounds) {
    engine::Random random(11);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(2, 5);
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 5) << "the integer upper bound is excluded";
        // Seeing the minimum at least once shows that the lower bound is included, which the
        // checks above alone would not.
        sawMin |= value == 2;
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(random.InsideUnitCircle().SquaredLength(), 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its minimum";
    engine::Random a(5), b(5);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "one seed, one sequence";
    }
}

TEST(Utils, GetMousePositionIsThePointerInTheWorldOfTheMainCamera) {
    testing_support::PresentationGame game;
    game.StartIn("Title");
    engine::Camera& camera = *engine::Camera::Main(game.World());
    // Moved off the origin before the point is projected, so that a conversion ignoring the
    // camera's position would give a wrong result.
    camera.GetTransform().SetPosition({3.0f, 1.0f, -10.0f});
    const engine::Vec2 target{4.5f, -0.5f};
    game.Input().MouseMove(camera.WorldToScreenPoint(engine::Vec3{target, 0.0f}).XY());
    // Lets the game take in the mouse movement before the position is read.
    game.Frames(1);
    const engine::Vec2 pointer = Utils::GetMousePosition(game.World());
    EXPECT_NEAR(pointer.x, target.x, 1e-3f);
    EXPECT_NEAR(pointer.y, target.y, 1e-3f);
}

} // namespace
