/*
 * Checks the two outcome types: a Result holds a value or an error text, and an Outcome holds only
 * success or an error text. Half supplies both kinds of Result, and the remaining cases cover
 * wrong access, moving and copying.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::BadResultAccess;
using engine::Outcome;
using engine::Result;
using engine::Unexpected;

// Even numbers give their half and odd ones an error: 8 gives 4, 7 gives "7 is odd".
Result<int> Half(int number) {
    if (number % 2 != 0) {
        return Unexpected(std::to_string(number) + " is odd");
    }
    return number / 2;
}

TEST(Result, HoldsTheValueOrTheErrorText) {
    const Result<int> half = Half(8);
    ASSERT_TRUE(half.has_value());
    EXPECT_TRUE(static_cast<bool>(half));
    EXPECT_EQ(half.value(), 4);
    EXPECT_EQ(*half, 4);
    EXPECT_EQ(half.value_or(-1), 4);

    const Result<int> odd = Half(7);
    ASSERT_FALSE(odd.has_value());
    EXPECT_FALSE(static_cast<bool>(odd));
    EXPECT_EQ(odd.error(), "7 is odd");
    EXPECT_EQ(odd.value_or(-1), -1);
}

TEST(Result, ValueOfAFailureThrowsWithItsErrorText) {
    const Result<int> odd = Half(3);
    try {
        (void)odd.value();
        FAIL() << "value() of a failure must throw";
    } catch (const BadResultAccess& error) {
        EXPECT_STREQ(error.what(), "a failed result was read as a value: 3 is odd");
    }

    const Outcome failed = Unexpected("disk full");
    EXPECT_THROW(failed.value(), BadResultAccess);
    // A default Outcome is a success, so value() has nothing to throw.
    EXPECT_NO_THROW(Outcome().value());
}

#ifndef NDEBUG
// Built only where assert is active, since NDEBUG removes the checks. Each statement dies in a
// child process, so the test itself goes on, and the text must appear in the assertion message.
TEST(ResultDeathTest, DereferencingAFailureOrAskingASuccessForItsErrorAsserts) {
    const Result<int> odd = Half(5);
    EXPECT_DEATH((void)*odd, "has_value");
    const Result<int> half = Half(4);
    EXPECT_DEATH((void)half.error(), "has_value");
    EXPECT_DEATH((void)Outcome().error(), "m_failed");
}
#endif

TEST(Result, MovesItsValueOutAndHoldsMoveOnlyValues) {
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    ASSERT_TRUE(owned);
    EXPECT_EQ(**owned, 5);
    // value() on an rvalue hands the pointer over; a move-only type could not be copied out.
    const std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 5);

    Result<std::vector<std::string>> names = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(names->size(), 2u);
    // Dereferencing an rvalue moves the vector out in the same way.
    const std::vector<std::string> moved = *std::move(names);
    EXPECT_EQ(moved, (std::vector<std::string>{"a", "b"}));

    Result<std::string> failure = Unexpected("gone");
    // Copied before the move below, so both results must carry the error text on their own.
    const Result<std::string> copy = failure;
    const Result<std::string> movedFailure = std::move(failure);
    EXPECT_EQ(copy.error(), "gone");
    EXPECT_EQ(movedFailure.error(), "gone");
}

TEST(Outcome, IsASuccessUnlessMadeFromAnError) {
    const Outcome done;
    EXPECT_TRUE(done.has_value());
    EXPECT_TRUE(static_cast<bool>(done));

    Outcome failed = Unexpected("the folder does not exist");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "the folder does not exist");
    const Outcome moved = std::move(failed);
    EXPECT_EQ(moved.error(), "the folder does not exist");
}

} // namespace
