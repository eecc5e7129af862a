/*
 * Keeps a set of positions as a two-level bitmap, so the smallest is found without walking every
 * word. Each bit of m_usedWords says whether one word of m_words is non-zero, and no element of
 * m_usedWords before m_firstUsed has a bit set.
 */
#include "game/core/IdlePositions.h"

#include <bit>

namespace game {

void IdlePositions::Add(uint32_t position) {
    // Position 4165 is bit 5 of m_words[65], noted as bit 1 of m_usedWords[1].
    const size_t word = position / 64;
    const size_t summary = word / 64;
    if (word >= m_words.size()) {
        m_words.resize(word + 1);
        m_usedWords.resize(summary + 1);
    }
    m_words[word] |= uint64_t{1} << (position % 64);
    m_usedWords[summary] |= uint64_t{1} << (word % 64);
    if (summary < m_firstUsed) {
        m_firstUsed = summary;
    }
}

std::optional<uint32_t> IdlePositions::TakeSmallest() {
    while (m_firstUsed < m_usedWords.size() && m_usedWords[m_firstUsed] == 0) {
        ++m_firstUsed;
    }
    if (m_firstUsed == m_usedWords.size()) {
        return std::nullopt;
    }
    uint64_t& used = m_usedWords[m_firstUsed];
    const size_t word = m_firstUsed * 64 + static_cast<size_t>(std::countr_zero(used));
    uint64_t& bits = m_words[word];
    const auto position = static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
    // Clears the lowest set bit, the one just taken; the summary bit goes only once the word is
    // empty.
    bits &= bits - 1;
    if (bits == 0) {
        used &= used - 1;
    }
    return position;
}

void IdlePositions::Clear() {
    m_words.clear();
    m_usedWords.clear();
    m_firstUsed = 0;
}

} // namespace game
