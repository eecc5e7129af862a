#pragma once

#include <cstdint>
#include <string_view>

namespace tools {

// FNV-1a hash of a name; used to seed noise so that a sound or a sprite always renders the same.
constexpr std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// SplitMix64: tiny, fast, and its sequence is fixed by the algorithm rather than by a standard
// library implementation, which keeps generated assets identical on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11U) * 0x1.0p-53; }

    // Uniform in [-1, 1).
    double SignedUnit() { return Unit() * 2.0 - 1.0; }

private:
    std::uint64_t m_state;
};

} // namespace tools
