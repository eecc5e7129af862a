#pragma once

#include "engine/core/Vec.h"
#include "engine/core/WorldSystem.h"

#include <vector>

namespace engine {

// The game's screen as the game sees it: its size in pixels, whether it fills the display, and the
// display's modes. The window (or the offscreen target of a headless run) keeps it up to date; cameras,
// canvases and input read it.
class Screen final : public WorldSystem {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        int refreshRate = 0;
        bool operator==(const Resolution&) const = default;
    };

    Screen(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    bool FullScreen() const { return m_fullScreen; }
    // The display's modes, largest first.
    const std::vector<Resolution>& Resolutions() const { return m_resolutions; }

    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void SetFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    void SetResolutions(std::vector<Resolution> resolutions) { m_resolutions = std::move(resolutions); }

private:
    int m_width;
    int m_height;
    bool m_fullScreen = false;
    std::vector<Resolution> m_resolutions;
};

} // namespace engine
