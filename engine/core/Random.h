#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <random>
#include <string>

namespace engine {

// The shared, seedable random source. The engine (mt19937) gives the same sequence everywhere; the
// mapping to ranges is our own, since the standard distributions differ between libraries.
class Random {
public:
    explicit Random(uint32_t seed = 1) : m_engine(seed) {}

    void Seed(uint32_t seed) { m_engine.seed(seed); }
    // The engine's whole state as text (the standard's own form), and back: a run that continues from
    // a saved state draws the same numbers. SetState leaves the source as it was and returns false
    // when the text is not such a state.
    std::string State() const;
    bool SetState(const std::string& state);

    // An integer in [min, max): the upper bound is excluded; an empty range gives min.
    int32_t Range(int32_t min, int32_t max);
    // A float in [min, max]: both bounds can come up.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    // A point inside the unit circle, uniformly distributed.
    Vec2 InsideUnitCircle();

private:
    std::mt19937 m_engine;
};

} // namespace engine
