#pragma once

#include "engine/core/Result.h"

#include <gtest/gtest.h>
#include <string>

namespace testing_support {

// For EXPECT_TRUE/ASSERT_TRUE: a failed result fails the check with its error text.
template <typename T> testing::AssertionResult Succeeded(const engine::Result<T>& result) {
    if (result) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "failed: " << result.error();
}

// A result's error text to compare with the expected one; a success reads as a text no error has, so
// that the comparison fails instead of the test stopping at error()'s assertion.
template <typename T> std::string ErrorText(const engine::Result<T>& result) {
    return result ? "(no error: it succeeded)" : result.error();
}

} // namespace testing_support
