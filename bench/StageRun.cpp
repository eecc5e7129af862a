/*
 * Runs one stage headless for a fixed number of frames, timing each by wall clock and by the
 * thread's CPU clock, and formats the outcome as one line of key=value fields. RunStage starts a
 * host in a temporary folder, keeps the first frame apart, and collects the later frames in two
 * lists: plain times for the mean and percentile, full records for picking the slowest. Peaks are
 * sampled after each frame, while totals and the level are read once at the end.
 */
#include "bench/StageRun.h"

#include "app/GameHost.h"
#include "bench/AutoplayOptions.h"
#include "bench/FrameStats.h"
#include "bench/LiveShots.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSlowestShown = 3;

// A running total, so callers subtract two readings to get one frame's work. Without a navigation
// system both readings are 0 and so is the difference.
int64_t TilesBuilt(engine::World& world) {
    const auto* navigation = world.GetSystem<engine::NavigationSystem>();
    return navigation != nullptr ? navigation->TilesBuilt() : 0;
}

} // namespace

bool RunStage(int stage, bool hard, uint32_t seed, int frames, StageRunResult& result) {
    // Declared before the host so that it is destroyed after it: the folder outlives the game that
    // was given its path.
    testing_support::TempDir folder;
    app::LaunchOptions options = AutoplayOptions(folder.Path(), fmt::format("Dream_{}", stage), hard);
    options.seed = seed;
    app::GameHost host(options);
    if (!host.Start()) {
        return false;
    }
    // Cleared only once the host has started, so a failed start leaves the caller's result as it
    // was.
    result = {};
    result.stage = stage;
    result.hard = hard;
    result.seed = seed;
    result.frames = frames;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<size_t>(frames));
    std::vector<StageRunResult::SlowFrame> all;
    all.reserve(static_cast<size_t>(frames));
    for (int frame = 1; frame <= frames; ++frame) {
        // Read before the clocks start, so the lookup is not part of the frame's time.
        const int64_t tilesBefore = TilesBuilt(host.World());
        const auto start = Clock::now();
        // The CPU reading covers this thread only; work the frame hands to other threads would
        // show in the wall time alone.
        const double cpuStart = ThreadCpuSeconds();
        host.RunHeadlessFrame();
        const double cpuMs = (ThreadCpuSeconds() - cpuStart) * 1000.0;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame == 1) {
            result.firstFrameMs = ms;
            // The stage is looked for only after a frame has run. On this path the result already
            // holds the arguments and firstFrameMs, so callers must go by the return value.
            if (game::GameScene(host.World()) == nullptr) {
                engine::Log::Error("stage-run: {} did not load a stage", *options.scene);
                return false;
            }
        } else {
            frameMs.push_back(ms);
            if (ms > result.msMax) {
                result.msMax = ms;
                result.msMaxFrame = frame;
            }
            // With 120 tiles built before the frame and 123 after it, the frame is recorded with
            // 3.
            all.push_back({frame, ms, cpuMs, TilesBuilt(host.World()) - tilesBefore});
        }
        if (const auto* navigation = host.World().GetSystem<engine::NavigationSystem>()) {
            result.agentsPeak = std::max(result.agentsPeak, navigation->AgentCount());
        }
        result.liveShotsPeak = std::max(result.liveShotsPeak, LiveShots(host.World()));
    }
    const FrameStats stats = Summarise(frameMs);
    result.msMean = stats.mean;
    result.msP99 = stats.p99;
    // A run of one frame leaves the list empty: shown is 0, slowest stays empty and the CPU
    // maximum below becomes 0.
    const size_t shown = std::min(kSlowestShown, all.size());
    // Ranked by CPU time, not wall time, so the first entry may be a different frame from
    // msMaxFrame.
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown), all.end(),
                      [](const auto& a, const auto& b) { return a.cpuMs > b.cpuMs; });
    result.slowest.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown));
    result.cpuMsMax = result.slowest.empty() ? 0.0 : result.slowest.front().cpuMs;
    if (const auto* navigation = host.World().GetSystem<engine::NavigationSystem>()) {
        result.navTilesBuilt = navigation->TilesBuilt();
        result.navPolygons = navigation->Mesh().PolygonCount();
    }
    if (const game::RoundState* round = game::GameScene(host.World())) {
        result.levelReached = round->Level();
    }
    result.peakRssMb = PeakRssMb();
    return true;
}

std::string FormatStageRun(const StageRunResult& result) {
    std::string slowest;
    for (const auto& slow : result.slowest) {
        // Entries are joined by commas without spaces, so the list stays a single field, such as
        // frame12:cpu3.500ms:wall4.000ms:tiles2.
        slowest += fmt::format("{}frame{}:cpu{:.3f}ms:wall{:.3f}ms:tiles{}", slowest.empty() ? "" : ",",
                               slow.frame, slow.cpuMs, slow.ms, slow.tiles);
    }
    return fmt::format(
        "stage-run stage={} hard={} seed={} frames={} first_frame_ms={:.3f} ms_per_frame_mean={:.3f} "
        "ms_per_frame_p99={:.3f} ms_per_frame_max={:.3f} max_at_frame={} cpu_ms_per_frame_max={:.3f} "
        "slowest={} "
        "nav_tiles_built={} nav_polygons={} "
        "agents_peak={} live_shots_peak={} level_reached={} peak_rss_mb={:.1f}",
        result.stage, result.hard ? 1 : 0, result.seed, result.frames, result.firstFrameMs, result.msMean,
        result.msP99, result.msMax, result.msMaxFrame, result.cpuMsMax, slowest, result.navTilesBuilt,
        result.navPolygons, result.agentsPeak, result.liveShotsPeak, result.levelReached, result.peakRssMb);
}

} // namespace bench
