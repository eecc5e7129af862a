#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A readable test name for a case of a table, made from a description of it: letters and digits are
// kept, a minus sign before a digit reads "minus", every other run of characters becomes one underscore
// ("{\"gamepad\": -1" -> "gamepad_minus1"); a description without letters or digits is "empty".
std::string TestName(std::string_view description);

} // namespace testing_support
