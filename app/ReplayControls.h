#pragma once

#include "engine/core/Vec.h"
#include "engine/input/InputEvent.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace engine {
class RenderDevice;
class Strings;
class TextRenderer;
} // namespace engine

namespace app {

// The replay viewer's own controls and what it draws over the replay: the "REPLAY" badge, the state
// (paused, speed, time), a row of buttons for the mouse and a line of help. Read from the watcher's
// real devices (keyboard, mouse, pad); none of it reaches the replayed run.
//   Space, P, pad A or Start: pause / go on        1, 2, 4 (or F, pad Y): speed 1x, 2x, 4x
//   . or pad X: one frame while paused              Right, pad right or right bumper: skip 10 s
//   E or pad Back: export                           Esc, Backspace or pad B: leave
class ReplayControls {
public:
    enum class Command { TogglePause, Speed1, Speed2, Speed4, CycleSpeed, Step, Skip, Export, Leave };
    struct Status {
        bool paused = false;
        int speed = 1;
        double seconds = 0.0;
        double totalSeconds = 0.0;
        bool ended = false;
        std::string message;
    };

    // The commands in this frame's device events. Mouse positions are screen pixels from the bottom
    // left of a screen screenHeight pixels high.
    std::vector<Command> Read(std::span<const engine::InputEvent> events, int screenHeight);
    void Draw(engine::RenderDevice& device, engine::TextRenderer& text, const engine::Strings& strings,
              const Status& status);

private:
    struct Button {
        Command command;
        float left = 0, top = 0, width = 0, height = 0;
    };
    std::vector<Button> m_buttons;
    engine::Vec2 m_pointer;
};

} // namespace app
