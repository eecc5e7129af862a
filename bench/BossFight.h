#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The boss-fight workload: the real first stage, headless, with the autoplay bot; each boss of the
// boss table in turn is spawned near the player and fought for a number of frames of 1/60 s. Player
// and boss are made invincible, so that every boss keeps its whole pattern going for the full time.
struct BossFightResult {
    std::string boss;
    bool hard = false;
    int frames = 0;
    double msMean = 0.0;
    double msP50 = 0.0;
    double msP99 = 0.0;
    double msMax = 0.0;
    // The most CPU time one frame took (without the time a busy machine gave the core to others).
    double cpuMsMax = 0.0;
    int liveShotsPeak = 0;
    // Navigation mesh tiles rebuilt during the fight, and the most agents walking at once.
    int64_t navTilesBuilt = 0;
    int agentsPeak = 0;
    double peakRssMb = 0.0;
};

// One result per boss, in table order; empty (with the reason logged) when the game cannot start.
std::vector<BossFightResult> RunBossFights(bool hard, int frames);

std::string FormatBossFight(const BossFightResult& result);

} // namespace bench
