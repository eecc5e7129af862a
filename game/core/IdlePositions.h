#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace game {

// A set of positions in a pool, handed back smallest first. A bit per position, and a bit per word of
// those telling which words hold any: adding is one bit, taking the smallest reads a few words from
// the front instead of sifting a heap, however many thousand shots are idle.
class IdlePositions {
public:
    void Add(uint32_t position);
    std::optional<uint32_t> TakeSmallest();
    void Clear();

private:
    std::vector<uint64_t> m_words;
    std::vector<uint64_t> m_usedWords;
    // No summary word before this one has a bit set.
    size_t m_firstUsed = 0;
};

} // namespace game
