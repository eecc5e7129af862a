#pragma once

#include "engine/core/Vec.h"

#include <array>

namespace engine {

class Camera;
class RenderDevice;

// What a renderer draws with: the device, the camera it is seen through (none for screen-space
// overlays, whose world units are screen pixels) and the conversions from world and screen points
// (origin at the bottom-left) to device pixels (origin at the top-left).
struct DrawContext {
    RenderDevice& device;
    const Camera* camera = nullptr;
    Vec2 screenSize;

    Vec2 ScreenToDevice(Vec2 screen) const { return {screen.x, screenSize.y - screen.y}; }
    Vec2 WorldToDevice(Vec3 world) const;
    std::array<Vec2, 4> WorldToDevice(const std::array<Vec3, 4>& corners) const;
};

} // namespace engine
