/*
 * Checks the text shown for a key, one test for each pair of scancode and label. Labels are short,
 * as in "Esc", and tell left from right where a keyboard has both, as in "Left Shift".
 */
#include "engine/input/KeyLabel.h"

#include <gtest/gtest.h>

namespace {

struct Named {
    SDL_Scancode key;
    const char* label;
};

class KeyLabels : public ::testing::TestWithParam<Named> {};

TEST_P(KeyLabels, NameKeysAsTheirCapsSay) {
    EXPECT_EQ(engine::KeyLabel(GetParam().key), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLabels,
    ::testing::Values(Named{SDL_SCANCODE_RETURN, "Enter"}, Named{SDL_SCANCODE_ESCAPE, "Esc"},
                      Named{SDL_SCANCODE_SPACE, "Space"}, Named{SDL_SCANCODE_LSHIFT, "Left Shift"},
                      Named{SDL_SCANCODE_UP, "Up"}, Named{SDL_SCANCODE_PAGEDOWN, "Page Down"},
                      Named{SDL_SCANCODE_LGUI, "Left Super"}, Named{SDL_SCANCODE_W, "W"}));

} // namespace
