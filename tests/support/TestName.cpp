/*
 * Builds the name in one pass and puts off each underscore until another kept character follows,
 * so none opens or closes the name.
 */
#include "tests/support/TestName.h"

#include <cctype>

namespace testing_support {

namespace {
bool IsAlnum(char c) {
    // A negative char would be undefined behaviour in isalnum, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
} // namespace

std::string TestName(std::string_view description) {
    std::string name;
    bool gap = false;
    for (size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const bool minus = c == '-' && i + 1 < description.size() &&
                           std::isdigit(static_cast<unsigned char>(description[i + 1])) != 0;
        if (!IsAlnum(c) && !minus) {
            gap = true;
            continue;
        }
        if (gap && !name.empty()) {
            name += '_';
        }
        // A minus sign opens no gap by itself: "1-2" becomes "1minus2".
        name += minus ? "minus" : std::string(1, c);
        gap = false;
    }
    return name.empty() ? "empty" : name;
}

} // namespace testing_support
