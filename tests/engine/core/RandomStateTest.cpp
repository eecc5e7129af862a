/*
 * Checks that a saved generator state continues the same sequence in another generator, and that
 * rejected text leaves the state untouched.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(RandomState, AContinuedStateDrawsTheSameNumbersAndABrokenOneChangesNothing) {
    engine::Random first(11);
    first.Range(0, 100);
    const std::string state = first.State();
    engine::Random second(99);
    ASSERT_TRUE(second.SetState(state));
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(first.Range(0, 1000), second.Range(0, 1000));
    }
    engine::Random third(5);
    const std::string before = third.State();
    EXPECT_FALSE(third.SetState("1 2 3"));
    // A valid state with extra text after it is refused too.
    EXPECT_FALSE(third.SetState(state + " 7"));
    EXPECT_EQ(third.State(), before);
}

} // namespace
