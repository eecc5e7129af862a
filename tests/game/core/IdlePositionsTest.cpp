#include "game/core/IdlePositions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<uint32_t> TakeAll(game::IdlePositions& idle) {
    std::vector<uint32_t> taken;
    while (const auto position = idle.TakeSmallest()) {
        taken.push_back(*position);
    }
    return taken;
}

TEST(IdlePositions, HandsPositionsBackSmallestFirstAcrossWordsAndTheirSummaries) {
    game::IdlePositions idle;
    EXPECT_FALSE(idle.TakeSmallest());
    // Positions in one word, in neighbouring words and past the first summary word (64 x 64).
    for (const uint32_t position : {9000u, 63u, 64u, 0u, 4095u, 4096u, 130u, 63u}) {
        idle.Add(position);
    }
    EXPECT_EQ(idle.TakeSmallest(), 0u);
    EXPECT_EQ(idle.TakeSmallest(), 63u);
    // A position freed below the ones left comes first again.
    idle.Add(5u);
    EXPECT_EQ(TakeAll(idle), (std::vector<uint32_t>{5u, 64u, 130u, 4095u, 4096u, 9000u}));
    idle.Add(4097u);
    idle.Add(1u);
    EXPECT_EQ(TakeAll(idle), (std::vector<uint32_t>{1u, 4097u}));
    idle.Add(7u);
    idle.Clear();
    EXPECT_FALSE(idle.TakeSmallest());
}

} // namespace
