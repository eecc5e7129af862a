/*
 * Logs the screen's size and mode at the start of a frame when they changed.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"
#include "engine/platform/EventLog.h"

namespace engine {

void Screen::BeginFrame(World& world) {
    const Shown now{m_width, m_height, m_fullScreen};
    // m_written starts empty, so the first frame never matches.
    if (m_written == now) {
        return;
    }
    m_written = now;
    if (EventLog* events = world.Events()) {
        events->Write(world.GetTime().GameTime(), "window",
                      Json{{"width", m_width}, {"height", m_height}, {"fullScreen", m_fullScreen}});
    }
}

} // namespace engine
