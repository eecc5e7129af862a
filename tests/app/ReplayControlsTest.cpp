/*
 * Checks how input events turn into replay commands. One test feeds key and pad events straight to
 * Read; the other draws the button bar offscreen and then clicks along it. Read returns the
 * commands of the events it is given, in their order, so both tests compare whole lists.
 */
#include "app/ReplayControls.h"

#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Strings.h"
#include "tests/support/TestGame.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using app::ReplayControls;
using Command = ReplayControls::Command;
using engine::InputEvent;
using Kind = InputEvent::Kind;

InputEvent Key(SDL_Scancode key, bool down = true) {
    return InputEvent::Of(Kind::Key, key, 0, down);
}
InputEvent Pad(SDL_GameControllerButton button, bool down = true) {
    return InputEvent::Of(Kind::GamepadButton, button, 3, down);
}

// Releases and keys without a command must add nothing to the list, which is why some are mixed
// in.
TEST(ReplayControls, KeysAndPadButtonsGiveTheirCommandsOnlyWhenPressed) {
    ReplayControls controls;
    const std::vector<InputEvent> events = {
        Key(SDL_SCANCODE_SPACE),
        Key(SDL_SCANCODE_SPACE, false),
        Key(SDL_SCANCODE_4),
        Key(SDL_SCANCODE_PERIOD),
        Key(SDL_SCANCODE_RIGHT),
        Key(SDL_SCANCODE_E),
        Key(SDL_SCANCODE_W),
        Key(SDL_SCANCODE_ESCAPE),
        Pad(SDL_CONTROLLER_BUTTON_A),
        Pad(SDL_CONTROLLER_BUTTON_Y),
        Pad(SDL_CONTROLLER_BUTTON_X),
        Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
        Pad(SDL_CONTROLLER_BUTTON_B, false),
        Pad(SDL_CONTROLLER_BUTTON_B),
    };
    // Fourteen events give eleven commands: the release of Space, the W key and the release of pad
    // button B drop out. The first six come from the keyboard, the last five from the pad.
    const std::vector<Command> expected = {Command::TogglePause, Command::Speed4,     Command::Step,
                                           Command::Skip,        Command::Export,     Command::Leave,
                                           Command::TogglePause, Command::CycleSpeed, Command::Step,
                                           Command::Skip,        Command::Leave};
    // Nothing has been drawn at this point, so keys and pad buttons work without the button bar.
    EXPECT_EQ(controls.Read(events, 720), expected);
}

TEST(ReplayControls, TheDrawnButtonsAnswerTheMouse) {
    testing_support::TestGame game;
    // An offscreen device needs no window; its height of 720 is the one passed to Read below.
    auto device = engine::RenderDevice::CreateOffscreen(1280, 720);
    engine::TextRenderer text(engine::TextRenderer::UiFace(std::nullopt));
    ASSERT_TRUE(text.Ready());
    ReplayControls controls;
    // The bar is drawn before the first click so that there are buttons on the screen to hit.
    controls.Draw(*device, text, *game.World().GetSystem<engine::Strings>(), {});
    // Along the bottom, from the left: pause, 1x, 2x, 4x, step, skip, export, leave. The pointer comes
    // in screen pixels from the bottom-left corner.
    const auto clickAt = [&controls](float x, float y) {
        // The move stands before the press in the same list, so the press happens at the new
        // position.
        InputEvent move = InputEvent::Of(Kind::MouseMove);
        move.position = {x, y};
        return controls.Read(std::vector<InputEvent>{move, InputEvent::Of(Kind::MouseButton, 0, 0, true)},
                             720);
    };
    EXPECT_EQ(clickAt(20, 12), std::vector<Command>{Command::TogglePause});
    EXPECT_EQ(clickAt(640, 700), std::vector<Command>{}) << "nothing at the top of the screen";
    std::vector<Command> seen;
    // Clicks along the bar every 4 pixels, 320 times in all. Repeats of the latest command are
    // folded into one and gaps add nothing, so the result is the order of the buttons from left to
    // right. A command found again further along would appear twice and fail the comparison.
    for (float x = 0; x < 1280; x += 4) {
        for (Command command : clickAt(x, 12)) {
            if (seen.empty() || seen.back() != command) {
                seen.push_back(command);
            }
        }
    }
    EXPECT_EQ(seen,
              (std::vector<Command>{Command::TogglePause, Command::Speed1, Command::Speed2, Command::Speed4,
                                    Command::Step, Command::Skip, Command::Export, Command::Leave}));
    // The same spot gave TogglePause above with button 0; button 1 must give nothing.
    InputEvent move = InputEvent::Of(Kind::MouseMove);
    move.position = {20, 12};
    EXPECT_TRUE(
        controls.Read(std::vector<InputEvent>{move, InputEvent::Of(Kind::MouseButton, 1, 0, true)}, 720)
            .empty())
        << "only the left button";
}

} // namespace
