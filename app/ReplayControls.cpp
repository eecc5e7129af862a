/*
 * Draws the controls shown over a replay and turns input events into commands for them. Read
 * returns the commands in the order of the events and carries none of them out; the state to show
 * comes back in through the Status given to Draw. The two share the button rectangles: Draw
 * records where it put each button, and Read tests clicks against them, so a click is matched with
 * the layout drawn last. The pointer position is also kept between calls, so a click needs no
 * movement in the same batch.
 */
#include "app/ReplayControls.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Strings.h"
#include "engine/ui/TextKey.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace app {

namespace {
// The keys are made once, while the words are fetched through Strings in each Draw.
const engine::TextKey kBadge = engine::CodeTextKey("replay.badge");
const engine::TextKey kPaused = engine::CodeTextKey("replay.paused");
const engine::TextKey kEnded = engine::CodeTextKey("replay.ended");
const engine::TextKey kPause = engine::CodeTextKey("replay.pause");
const engine::TextKey kPlay = engine::CodeTextKey("replay.play");
const engine::TextKey kStep = engine::CodeTextKey("replay.step");
const engine::TextKey kSkip = engine::CodeTextKey("replay.skip");
const engine::TextKey kExport = engine::CodeTextKey("replay.export");
const engine::TextKey kLeave = engine::CodeTextKey("replay.leave");
const engine::TextKey kHelp = engine::CodeTextKey("replay.help");

using Command = ReplayControls::Command;
using Kind = engine::InputEvent::Kind;

// Goes round from the bottom left to the bottom right, top right and top left, with y growing
// downwards. A box at left 10, top 20, 30 wide and 5 high gives (10,25), (40,25), (40,20),
// (10,20).
std::array<engine::Vec2, 4> Corners(float left, float top, float width, float height) {
    return {engine::Vec2{left, top + height}, engine::Vec2{left + width, top + height},
            engine::Vec2{left + width, top}, engine::Vec2{left, top}};
}

void Label(engine::RenderDevice& device, engine::TextRenderer& text, const std::string& line, int size,
           float left, float top, engine::Color color) {
    // Without a rendered line there is nothing to draw, and the label is left out.
    const engine::TextRenderer::Line* rendered = text.Render(device, line, size, 0);
    if (rendered == nullptr) {
        return;
    }
    // Rounded to whole pixels and drawn at the texture's own size, so that the glyphs stay sharp.
    device.DrawTexture(rendered->texture,
                       Corners(std::round(left), std::round(top), static_cast<float>(rendered->width),
                               static_cast<float>(rendered->height)),
                       color);
}

std::string Clock(double seconds) {
    // Negative times show as 0:00 and fractions are cut off: 75.9 seconds gives "1:15". Minutes
    // are not split into hours, so an hour shows as "60:00".
    const int whole = static_cast<int>(std::max(0.0, seconds));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}
} // namespace

std::vector<Command> ReplayControls::Read(std::span<const engine::InputEvent> events, int screenHeight) {
    std::vector<Command> commands;
    // The order matters: a mouse move has to update the pointer before a click later in the same
    // batch is tested.
    for (const engine::InputEvent& event : events) {
        // Only presses count; the release of the same key falls through and gives no command.
        if (event.kind == Kind::Key && event.down) {
            switch (event.code) {
            case SDL_SCANCODE_SPACE:
            case SDL_SCANCODE_P:
                commands.push_back(Command::TogglePause);
                break;
            case SDL_SCANCODE_1:
                commands.push_back(Command::Speed1);
                break;
            case SDL_SCANCODE_2:
                commands.push_back(Command::Speed2);
                break;
            case SDL_SCANCODE_4:
                commands.push_back(Command::Speed4);
                break;
            case SDL_SCANCODE_F:
                commands.push_back(Command::CycleSpeed);
                break;
            case SDL_SCANCODE_PERIOD:
                commands.push_back(Command::Step);
                break;
            case SDL_SCANCODE_RIGHT:
                commands.push_back(Command::Skip);
                break;
            case SDL_SCANCODE_E:
                commands.push_back(Command::Export);
                break;
            case SDL_SCANCODE_ESCAPE:
            case SDL_SCANCODE_BACKSPACE:
                commands.push_back(Command::Leave);
                break;
            default:
                break;
            }
        } else if (event.kind == Kind::GamepadButton && event.down) {
            switch (event.code) {
            case SDL_CONTROLLER_BUTTON_A:
            case SDL_CONTROLLER_BUTTON_START:
                commands.push_back(Command::TogglePause);
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                commands.push_back(Command::CycleSpeed);
                break;
            case SDL_CONTROLLER_BUTTON_X:
                commands.push_back(Command::Step);
                break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                commands.push_back(Command::Skip);
                break;
            case SDL_CONTROLLER_BUTTON_BACK:
                commands.push_back(Command::Export);
                break;
            case SDL_CONTROLLER_BUTTON_B:
                commands.push_back(Command::Leave);
                break;
            default:
                break;
            }
        } else if (event.kind == Kind::MouseMove) {
            // Event positions count up from the bottom and the buttons are laid out down from the
            // top, so y is turned over: on a screen 720 high, 700 becomes 20. The height passed in
            // has to be that of the device Draw used, or clicks miss.
            m_pointer = {event.position.x, static_cast<float>(screenHeight) - event.position.y};
        } else if (event.kind == Kind::MouseButton && event.code == 0 && event.down) {
            for (const Button& button : m_buttons) {
                // The left and top edges belong to the button, the right and bottom ones do not.
                // Draw leaves a gap between buttons, so one click gives at most one command.
                if (m_pointer.x >= button.left && m_pointer.x < button.left + button.width &&
                    m_pointer.y >= button.top && m_pointer.y < button.top + button.height) {
                    commands.push_back(button.command);
                }
            }
        }
    }
    return commands;
}

void ReplayControls::Draw(engine::RenderDevice& device, engine::TextRenderer& text,
                          const engine::Strings& strings, const Status& status) {
    const float width = static_cast<float>(device.Width());
    const float height = static_cast<float>(device.Height());
    // A whole-number scale for all sizes below: 720 lines give 2, 800 still give 2, 1080 give 3.
    // Screens under 360 lines stay at 1, so no size shrinks to nothing.
    const float unit = std::max(1.0f, std::floor(height / 360.0f));
    const int big = static_cast<int>(12 * unit);
    const int small = static_cast<int>(7 * unit);
    const engine::Color white{1, 1, 1, 1};
    const engine::Color shade{0.05f, 0.06f, 0.12f, 0.75f};

    // The badge, at the top under the HUD's score, with the state beside it.
    const std::string badge = strings.Format(kBadge);
    std::string state =
        fmt::format("{}x  {} / {}", status.speed, Clock(status.seconds), Clock(status.totalSeconds));
    // The end wins over a pause, so the two words are not shown together.
    if (status.ended) {
        state += "  " + strings.Format(kEnded);
    } else if (status.paused) {
        state += "  " + strings.Format(kPaused);
    }
    const float pad = 4 * unit;
    const float badgeWidth = static_cast<float>(text.Measure(badge, big)) + 2 * pad;
    const float badgeHeight = static_cast<float>(text.LineHeight(big)) + pad;
    const float stateWidth = static_cast<float>(text.Measure(state, small)) + 2 * pad;
    // Both boxes and the gap between them are centred as one group, which is why both texts are
    // measured before anything is drawn. On a width of 1280 with boxes of 100 and 180 and a pad of
    // 8, the group starts at 496.
    const float badgeLeft = std::round((width - badgeWidth - pad - stateWidth) / 2);
    const float badgeTop = 30 * unit;
    device.FillQuad(Corners(badgeLeft, badgeTop, badgeWidth, badgeHeight), {0.78f, 0.12f, 0.16f, 0.9f});
    Label(device, text, badge, big, badgeLeft + pad, badgeTop + pad / 2, white);
    const float stateLeft = badgeLeft + badgeWidth + pad;
    device.FillQuad(Corners(stateLeft, badgeTop, stateWidth, badgeHeight), shade);
    // The small text is centred in a box whose height comes from the big badge text.
    Label(device, text, state, small, stateLeft + pad,
          badgeTop + (badgeHeight - static_cast<float>(text.LineHeight(small))) / 2, white);

    // The progress along the top.
    const float progress =
        status.totalSeconds > 0 ? static_cast<float>(status.seconds / status.totalSeconds) : 0.0f;
    device.FillQuad(Corners(0, 0, width, unit * 2), shade);
    // Drawn over the full-width track. At 30 of 120 seconds on a width of 1280 it is 320 wide. A
    // total of zero gives an empty bar instead of a division by zero, and a time past the end
    // stops at the full width.
    device.FillQuad(Corners(0, 0, width * std::clamp(progress, 0.0f, 1.0f), unit * 2),
                    {0.78f, 0.12f, 0.16f, 1});

    // The buttons along the bottom, and the help above them.
    const std::vector<std::pair<Command, std::string>> labels = {
        {Command::TogglePause, strings.Format(status.paused ? kPlay : kPause)},
        {Command::Speed1, "1x"},
        {Command::Speed2, "2x"},
        {Command::Speed4, "4x"},
        {Command::Step, strings.Format(kStep)},
        {Command::Skip, strings.Format(kSkip)},
        {Command::Export, strings.Format(kExport)},
        {Command::Leave, strings.Format(kLeave)},
    };
    // Rebuilt in each Draw because the widths follow the screen size and the words, and the first
    // label changes between pause and play.
    m_buttons.clear();
    const float buttonHeight = static_cast<float>(text.LineHeight(small)) + pad;
    const float top = height - buttonHeight - pad;
    float left = pad;
    for (const auto& [command, label] : labels) {
        // Three pads of extra width and a text inset of one and a half keep the label in the
        // middle.
        const float buttonWidth = static_cast<float>(text.Measure(label, small)) + 3 * pad;
        // Only the speed buttons can light up; at a speed other than 1, 2 or 4 none does.
        const bool lit = (command == Command::Speed1 && status.speed == 1) ||
                         (command == Command::Speed2 && status.speed == 2) ||
                         (command == Command::Speed4 && status.speed == 4);
        device.FillQuad(Corners(left, top, buttonWidth, buttonHeight),
                        lit ? engine::Color{0.78f, 0.12f, 0.16f, 0.9f} : shade);
        Label(device, text, label, small, left + 1.5f * pad, top + pad / 2, white);
        // Stored in the same top-down pixels that Read converts the pointer to.
        m_buttons.push_back({command, left, top, buttonWidth, buttonHeight});
        // With a pad of 8, a label 40 wide makes a button of 64 at 8, and the next one starts at
        // 80.
        left += buttonWidth + pad;
    }
    // A status message takes the place of the help line for as long as it is not empty.
    const std::string help = status.message.empty() ? strings.Format(kHelp) : status.message;
    const float helpHeight = static_cast<float>(text.LineHeight(small));
    device.FillQuad(Corners(pad, top - helpHeight - pad,
                            static_cast<float>(text.Measure(help, small)) + 2 * pad, helpHeight + pad / 2),
                    shade);
    Label(device, text, help, small, 2 * pad, top - helpHeight - pad, white);
    // Comes after the last Label, when the lines that Render returned for this frame have been
    // used.
    text.EndFrame();
}

} // namespace app
