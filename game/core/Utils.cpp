/*
 * Stateless helpers that convert between angles and direction vectors, find the pointer in the
 * world, add without wrapping and draw random values from integer pools.
 */
#include "game/core/Utils.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace game {

// fmod keeps the sign of value and drops whole turns, then one turn is taken off or added if more
// than half a turn is left: 270 gives -90, -270 gives 90, and 540 gives 180.
float Utils::ConvertReflexAngle(float value) {
    const float v = std::fmod(value, 360.0f);
    if (std::abs(v) > 180.0f) {
        return v - 360.0f * (v >= 0.0f ? 1.0f : -1.0f);
    }
    return v;
}

float Utils::Sin01(float value) {
    return std::sin(value * 0.5f * kPi);
}

engine::Vec2 Utils::GetMousePosition(engine::World& world) {
    const engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (input == nullptr || camera == nullptr) {
        return {};
    }
    return camera->ScreenToWorldPoint(engine::Vec3{input->MousePosition(), 0.0f}).XY();
}

engine::Vec2 Utils::RadiansToVector2(float radian) {
    return {std::cos(radian), std::sin(radian)};
}

engine::Vec2 Utils::DegreesToVector2(float degrees) {
    return RadiansToVector2(degrees * kDeg2Rad);
}

float Utils::Vector2ToRadians(engine::Vec2 vector) {
    return std::atan2(vector.y, vector.x);
}

float Utils::Vector2ToDegrees(engine::Vec2 vector) {
    return std::atan2(vector.y, vector.x) * kRad2Deg;
}

int32_t Utils::SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum = 0;
    // Two int32 values can only overflow when they have the same sign, so the sign of b alone
    // tells which limit was passed: the maximum plus 1 stays at the maximum.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    }
    return sum;
}

std::vector<int32_t> Utils::RandomFromIntPool(engine::Random& random, std::vector<int32_t>& pool,
                                              int32_t amount, bool remove) {
    std::vector<int32_t> result;
    std::vector<int32_t> copy;
    // Both branches are lvalues, so working refers to the caller's pool or to the local copy, and
    // the erase below changes only that one.
    std::vector<int32_t>& working = remove ? pool : (copy = pool);
    assert(amount <= static_cast<int32_t>(working.size()) && "asked for more values than the pool holds");
    for (int32_t i = 0; i < amount && !working.empty(); ++i) {
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int32_t>(working.size())));
        result.push_back(working[index]);
        // Erasing the drawn place is what prevents a repeat; a value that the pool holds twice can
        // still come up twice.
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

std::vector<int32_t> Utils::GenerateIndexPool(int32_t amount) {
    std::vector<int32_t> pool;
    for (int32_t i = 0; i < amount; ++i) {
        pool.push_back(i);
    }
    return pool;
}

} // namespace game
