/*
 * Checks the arithmetic that decides where a window opens, using plain rectangles for the displays
 * and no real window. One test covers the size picked when nothing is stored; the other writes a
 * place to preferences, reads it back and checks whether it is kept, centred or dropped.
 */
#include "engine/render/WindowPlacement.h"

#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::WindowPlacement;

TEST(WindowPlacement, AFirstStartTakesTheLargestCommonSizeWhoseFrameFitsTheUsableArea) {
    struct Case {
        SDL_Rect usable;
        WindowPlacement::Frame frame;
        SDL_Point expected;
    };
    const WindowPlacement::Frame none{};
    const WindowPlacement::Frame openbox{20, 1, 5, 1};
    // The frame's edges are added to the picture's size before comparing. 1920 x 1080 fits its own
    // area without a frame, but with one it is too large and 1600 x 900 is next. On 2560 x 1080
    // the height alone rules it out. On the portrait area the width decides: 1280 exceeds 1080, so
    // 1024 x 576 is taken. The last row shows that the minimum wins even over an area too small
    // for it.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, none, {1920, 1080}},
        {{0, 0, 1920, 1080}, openbox, {1600, 900}},
        {{0, 0, 1280, 800}, none, {1280, 720}},
        {{0, 0, 1280, 800}, openbox, {1024, 576}},
        {{0, 0, 2560, 1080}, openbox, {1600, 900}},
        {{0, 0, 3840, 2160}, none, {3840, 2160}},
        {{0, 30, 1366, 738}, none, {1280, 720}},    // a panel takes the top
        {{0, 0, 1080, 1920}, openbox, {1024, 576}}, // portrait
        {{0, 0, 800, 600}, none, {640, 360}},
        {{0, 0, 500, 300}, none, {500, 300}}, // under the smallest common size: the whole area
        {{0, 0, 200, 100}, none, {WindowPlacement::kMinWidth, WindowPlacement::kMinHeight}},
    };
    for (const Case& c : cases) {
        const SDL_Point size = WindowPlacement::FirstSize(c.usable, c.frame);
        EXPECT_EQ(size.x, c.expected.x) << c.usable.w << "x" << c.usable.h << " frame top " << c.frame.top;
        EXPECT_EQ(size.y, c.expected.y) << c.usable.w << "x" << c.usable.h << " frame top " << c.frame.top;
    }
}

TEST(WindowPlacement, TheStoredPlaceIsTakenOnlyWhereItStillFitsADisplay) {
    struct Case {
        const char* what;
        int x, y, width, height;
        // There are two levels of absence. A placement without a position keeps the stored size
        // and is centred; no placement at all means that the stored size is dropped too.
        std::optional<WindowPlacement> expected;
    };
    // Two displays side by side: 1920 x 1080 (a 40-pixel panel at the bottom) and 2560 x 1440.
    const std::vector<SDL_Rect> bounds{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    const std::vector<SDL_Rect> usable{{0, 0, 1920, 1040}, {1920, 0, 2560, 1440}};
    // The second row ends at 2000 + 2400 = 4400, within the second display's right edge at 4480.
    // The window at 1800 with a width of 800 ends at 2600 and crosses the border at 1920, so only
    // its position is lost. A width of 2800 exceeds even the 2560 of the larger display.
    const Case cases[] = {
        {"as left", 100, 50, 1600, 900, WindowPlacement{WindowPlacement::Position{100, 50}, 1600, 900}},
        {"on the second display", 2000, 40, 2400, 1300,
         WindowPlacement{WindowPlacement::Position{2000, 40}, 2400, 1300}},
        {"off every display: centred", 5000, 50, 1600, 900, WindowPlacement{std::nullopt, 1600, 900}},
        {"across the two displays: centred", 1800, 50, 800, 450, WindowPlacement{std::nullopt, 800, 450}},
        {"larger than any display", 0, 0, 2800, 1300, std::nullopt},
        {"below the smallest window", 0, 0, 300, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        // Fresh preferences for each row, so nothing is carried over from the one before.
        engine::Preferences stored;
        WindowPlacement{WindowPlacement::Position{c.x, c.y}, c.width, c.height}.Store(stored);
        EXPECT_EQ(WindowPlacement::Stored(stored, usable, bounds), c.expected) << c.what;
    }
    EXPECT_EQ(WindowPlacement::Stored(engine::Preferences{}, usable, bounds), std::nullopt)
        << "a first start";
    engine::Preferences edited;
    // The height is valid, but a width that is not a number makes the whole stored place count as
    // absent.
    edited.SetString(WindowPlacement::kWidthKey, "wide");
    edited.SetInt(WindowPlacement::kHeightKey, 900);
    EXPECT_EQ(WindowPlacement::Stored(edited, usable, bounds), std::nullopt) << "a hand-edited width";
}

} // namespace
