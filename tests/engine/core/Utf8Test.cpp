/*
 * Runs byte strings through the UTF-8 filter and the UTF-8 check and holds the two against each
 * other. Each case gives an input and the part that must survive, and one test body serves them
 * all. Good sequences pass through unchanged, and the bytes of bad ones vanish without a
 * replacement character.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    // A std::string with an explicit length, because one case contains a zero byte: read as a
    // plain C string, it would end after its first letter.
    std::string text;
    std::string validPart; // what ValidUtf8Only keeps
};

class Utf8Text : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Text, IsValidOnlyWhenNothingIsDropped) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(engine::ValidUtf8Only(c.text), c.validPart);
    // The expected verdict is derived from the case: text is valid exactly when filtering leaves
    // it as it was. "caf\xe9!" shrinks to "caf!", so it must be reported as invalid.
    EXPECT_EQ(engine::IsValidUtf8(c.text), c.text == c.validPart);
}

// The boundaries of each sequence length, and the forms RFC 3629 rules out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Text,
    testing::Values(Utf8Case{"Empty", "", ""},
                    Utf8Case{"Ascii", std::string("a\0~\x7f", 4), std::string("a\0~\x7f", 4)},
                    Utf8Case{"EveryLength",
                             "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
                             "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
                    Utf8Case{"Latin1Byte", "caf\xe9!", "caf!"},
                    Utf8Case{"LoneContinuation",
                             "\x80"
                             "a\xbf",
                             "a"},
                    Utf8Case{"OverlongTwoBytes", "\xc0\xaf\xc1\xbf", ""},
                    Utf8Case{"OverlongThreeBytes", "\xe0\x9f\xbf", ""},
                    Utf8Case{"OverlongFourBytes", "\xf0\x8f\xbf\xbf", ""},
                    Utf8Case{"Surrogate",
                             "\xed\xa0\x80\xed\xbf\xbf"
                             "b\xed\x9f\xbf",
                             "b\xed\x9f\xbf"},
                    Utf8Case{"AboveU10FFFF", "\xf4\x90\x80\x80\xf5\x80\x80\x80", ""},
                    Utf8Case{"CutOffAtTheEnd", "\xe4\xb8\xad\xe4\xb8", "\xe4\xb8\xad"},
                    Utf8Case{"CutOffByAnotherCharacter",
                             "\xf0\x9f\x98"
                             "a",
                             "a"}),
    [](const testing::TestParamInfo<Utf8Case>& tested) { return std::string(tested.param.name); });

} // namespace
