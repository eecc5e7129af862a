#pragma once

#include "engine/input/InputEvent.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The bounds the input system keeps its work within, whatever a source delivers (a stuck touch
// screen, a hand-made replay). A replay is checked against the same bounds, so that every recording
// the game writes reads back and no file can make a frame's work grow without end.

// More than SDL's event queue holds: the events of one frame beyond these are dropped.
inline constexpr size_t kMaxEventsPerFrame = 65536;

// The touches that are open, by the input system's rule: a touch opens with its first event that is
// not an end, and closes at the start of the frame after its end. A touch that would open when
// kMaxTouches are open is ignored until it ends.
class OpenTouches {
public:
    // More fingers than touch screens track.
    static constexpr size_t kMaxTouches = 32;

    // Takes a touch event in; false when it would open a touch beyond kMaxTouches.
    bool Admit(const InputEvent& touch);
    // Closes the touches that ended in the frame before.
    void NewFrame();

private:
    struct Open {
        int64_t id;
        bool ended;
    };
    std::vector<Open> m_touches;
};

} // namespace engine
