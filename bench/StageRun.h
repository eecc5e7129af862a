#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The stage-run workload: one stage scene, headless, played by the autoplay bot from its load for a
// number of frames of 1/60 s, retries after a game over included. The first frame, which runs the
// whole scene's start steps (the end of its load), is reported on its own; the frame figures are those
// of play, from the second frame on.
struct StageRunResult {
    struct SlowFrame {
        int frame = 0;
        double ms = 0.0;
        double cpuMs = 0.0;
        // Navigation mesh tiles rebuilt in that frame.
        int64_t tiles = 0;
    };

    int stage = 0;
    bool hard = false;
    uint32_t seed = 1;
    int frames = 0;
    double firstFrameMs = 0.0;
    double msMean = 0.0;
    double msP99 = 0.0;
    double msMax = 0.0;
    int msMaxFrame = 0;
    // The most CPU time one frame of play took: on a busy machine the wall-clock maximum also holds
    // the time the core was given to other processes.
    double cpuMsMax = 0.0;
    // The three frames of play that took the most CPU time, slowest first.
    std::vector<SlowFrame> slowest;
    // Machine-independent figures: what the navigation did and carried, the most shots in play at once
    // and how far the bot got.
    int64_t navTilesBuilt = 0;
    int navPolygons = 0;
    int agentsPeak = 0;
    int liveShotsPeak = 0;
    int levelReached = 0;
    double peakRssMb = 0.0;
};

// False (with the reason logged) when the game or the stage cannot start.
bool RunStage(int stage, bool hard, uint32_t seed, int frames, StageRunResult& result);

std::string FormatStageRun(const StageRunResult& result);

} // namespace bench
