/*
 * Checks which family of button labels a pad gets, first from SDL's controller type alone and then
 * through the whole SDL input source with virtual pads. In the second test a pad is plugged in,
 * pressed and released with a frame after each change, and the input system then reports the
 * layout of the pad used last.
 */
#include "engine/input/PadLayoutOfPad.h"

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Screen.h"
#include "tests/support/TestGame.h"
#include "tests/support/VirtualPad.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::PadLayout;

TEST(PadLayout, FollowsTheControllerType) {
    // Types without a layout of their own, such as unknown and virtual pads, fall back to Xbox.
    const std::pair<SDL_GameControllerType, PadLayout> cases[] = {
        {SDL_CONTROLLER_TYPE_UNKNOWN, PadLayout::Xbox},
        {SDL_CONTROLLER_TYPE_XBOX360, PadLayout::Xbox},
        {SDL_CONTROLLER_TYPE_XBOXONE, PadLayout::Xbox},
        {SDL_CONTROLLER_TYPE_VIRTUAL, PadLayout::Xbox},
        {SDL_CONTROLLER_TYPE_GOOGLE_STADIA, PadLayout::Xbox},
        {SDL_CONTROLLER_TYPE_PS3, PadLayout::PlayStation},
        {SDL_CONTROLLER_TYPE_PS4, PadLayout::PlayStation},
        {SDL_CONTROLLER_TYPE_PS5, PadLayout::PlayStation},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadLayout::Nintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT, PadLayout::Nintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT, PadLayout::Nintendo},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadLayout::Nintendo},
    };
    for (const auto& [type, layout] : cases) {
        EXPECT_EQ(engine::PadLayoutOf(type), layout) << type;
    }
}

// Pads that SDL takes for a maker's by their vendor and product ids, read through the game's SDL
// input source: the layout is the one of the pad used last.
TEST(PadLayout, IsThePadUsedLastAsSdlReportsIt) {
    testing_support::TestGame game;
    engine::Screen screen{640, 360};
    // Built without a window, since pads do not need one here.
    engine::SdlInputSource source{nullptr, screen, 1.0f, "no-such-mappings.txt", {}};
    engine::InputSystem input;
    input.AddSource(source);
    input.BeginFrame(game.World());
    EXPECT_EQ(input.LastPadLayout(), PadLayout::Xbox) << "before any pad";

    struct Pad {
        const char* what;
        uint16_t vendor;
        uint16_t product;
        PadLayout layout;
    };
    const Pad pads[] = {
        {"DualShock 4", 0x054c, 0x09cc, PadLayout::PlayStation},
        {"Switch Pro", 0x057e, 0x2009, PadLayout::Nintendo},
        {"Xbox One", 0x045e, 0x02ea, PadLayout::Xbox},
        {"DualSense", 0x054c, 0x0ce6, PadLayout::PlayStation},
        {"SDL's own virtual pad", 0, 0, PadLayout::Xbox},
    };
    // Earlier pads stay plugged in, so each check has to pick the right one among several, not
    // simply the only one.
    std::vector<std::unique_ptr<testing_support::VirtualPad>> plugged;
    for (const Pad& pad : pads) {
        plugged.push_back(std::make_unique<testing_support::VirtualPad>(pad.vendor, pad.product));
        // Takes in the new pad before its button changes.
        input.BeginFrame(game.World());
        plugged.back()->SetButton(SDL_CONTROLLER_BUTTON_A, true);
        input.BeginFrame(game.World());
        // Let go again, so that no earlier pad is still held when the next one is tried.
        plugged.back()->SetButton(SDL_CONTROLLER_BUTTON_A, false);
        input.BeginFrame(game.World());
        EXPECT_EQ(input.LastPadLayout(), pad.layout) << pad.what;
    }
    // The first pad again: its stick, pushed far, makes it the pad in hand.
    plugged.front()->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    // The last pad pressed was an Xbox one, so PlayStation can only come from the first pad's
    // stick.
    input.BeginFrame(game.World());
    EXPECT_EQ(input.LastPadLayout(), PadLayout::PlayStation);
    input.RemoveSource(source);
}

} // namespace
