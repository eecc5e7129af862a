#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <vector>

namespace engine {
class Random;
class World;
} // namespace engine

namespace game {

// Small helpers for angles, directions and integer pools. Angles are degrees counter-clockwise from +x;
// a shot's direction is its rotation about z.
class Utils {
public:
    static constexpr float kDeg2Rad = 0.017453292f;
    static constexpr float kRad2Deg = 57.29578f;
    static constexpr float kPi = 3.1415927f;
    // Frame times are rounded floats (60 frames of 1/60 s add up to a hair below 1): a countdown whose
    // remainder is at most this has run out, so that it ends in the frame it is due and never a frame
    // later.
    static constexpr float kCountdownTolerance = 1e-4f;

    // The same direction as an angle in -180..180 (a magnitude of exactly 180 keeps its sign).
    static float ConvertReflexAngle(float value);
    // sin(value × π/2): 0 gives 0, 1 gives 1; not clamped.
    static float Sin01(float value);
    // The pointer's position in world space, through the scene's main camera; the origin without an
    // input system or a main camera.
    static engine::Vec2 GetMousePosition(engine::World& world);
    static engine::Vec2 RadiansToVector2(float radian);
    static engine::Vec2 DegreesToVector2(float degrees);
    static float Vector2ToRadians(engine::Vec2 vector);
    // atan2 in degrees, -180..180; the zero vector gives 0.
    static float Vector2ToDegrees(engine::Vec2 vector);
    // amount values drawn without repetition from pool, using the shared random source. With remove
    // the drawn values leave the caller's pool; otherwise it is left unchanged. amount must not exceed
    // the pool's size (asserted; in release the draw stops when the pool runs out).
    static std::vector<int32_t> RandomFromIntPool(engine::Random& random, std::vector<int32_t>& pool,
                                                  int32_t amount, bool remove);
    // a + b held at the int32 limits instead of wrapping: counters that outlive many runs (the lifetime
    // box total) stop at the largest value.
    static int32_t SaturatingAdd(int32_t a, int32_t b);
    // 0, 1, ..., amount - 1; empty for 0 or less.
    static std::vector<int32_t> GenerateIndexPool(int32_t amount);
};

} // namespace game
