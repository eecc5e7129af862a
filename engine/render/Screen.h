#pragma once

#include "engine/core/Vec.h"
#include "engine/core/WorldSystem.h"

#include <optional>

namespace engine {

// The game's screen as the game sees it: its size in pixels and whether it fills the display. The
// window (or the offscreen target of a headless run) keeps it up to date before each frame; cameras,
// canvases and input read it. At the start of each frame in which the size or the mode is new, it
// writes the event "window" (width, height, fullScreen).
class Screen final : public WorldSystem {
public:
    Screen(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    bool FullScreen() const { return m_fullScreen; }

    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }

    void BeginFrame(World& world) override;

private:
    struct Shown {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const Shown&) const = default;
    };

    int m_width;
    int m_height;
    bool m_fullScreen = false;
    std::optional<Shown> m_written;
};

} // namespace engine
