/*
 * Turns raw mt19937 draws into integers, floats and points, and carries the engine's state to and
 * from text, so an equal state followed by the same calls repeats the results.
 */
#include "engine/core/Random.h"

#include <sstream>

namespace engine {

std::string Random::State() const {
    std::ostringstream text;
    text << m_engine;
    return text.str();
}

bool Random::SetState(const std::string& state) {
    std::istringstream text(state);
    std::mt19937 engine;
    text >> engine;
    if (text.fail()) {
        return false;
    }
    // Nothing but spaces may follow the state's numbers.
    text >> std::ws;
    if (!text.eof()) {
        return false;
    }
    m_engine = engine;
    return true;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) {
        return min;
    }
    // Widened first so that the full int32 range fits; the raw draw is scaled by span / 2^32, so
    // Range(0, 10) with a raw 2^31 gives 5.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t draw = (static_cast<uint64_t>(m_engine()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw));
}

float Random::Range(float min, float max) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends reachable.
    constexpr float kSteps = 16777215.0f;
    const float unit = static_cast<float>(m_engine() >> 8) / kSteps;
    return min + (max - min) * unit;
}

// Redraws points of the square that miss the circle, so the number of engine draws varies from
// call to call.
Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SquaredLength() <= 1.0f) {
            return p;
        }
    }
}

} // namespace engine
