#pragma once

#include "bench/BulletStorm.h"
#include "bench/FrameStats.h"
#include "engine/core/Result.h"

#include <string>

namespace bench {

// The bullet storm drawn: after each frame the shots are drawn through the game's renderer (its
// RenderSystem, a camera over the arena and the shots' SpriteRenderers), then the same sprites as one
// batch of triangles straight through SDL_RenderGeometry, into the same target. Each draw is timed up
// to the point its pixels are finished (the renderer flushed, or the window presented).
struct BulletStormDrawResult {
    BulletStormResult storm;
    FrameStats renderer;
    FrameStats bare;
    // The SDL renderer that drew: "software" offscreen, "opengl" in a window.
    std::string driver;
    int width = 0;
    int height = 0;
};

enum class DrawTarget {
    // An image in memory drawn by SDL's software renderer, as the game's headless screenshots are:
    // needs no display.
    Offscreen,
    // A window of its own with the renderer the game would choose for it (needs a display).
    Window,
};

// The reason when the target cannot be made.
engine::Result<BulletStormDrawResult> RunBulletStormDraw(int emitters, int frames, DrawTarget target);

// The workload's two lines: the game's renderer, then the bare batch (impl=bare-draw).
std::string FormatBulletStormDraw(const BulletStormDrawResult& result);

} // namespace bench
