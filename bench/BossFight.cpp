/*
 * Measures what a frame costs while the bot fights each boss in turn. Every pass of RunBossFights
 * starts a new GameHost in its own temporary folder, lets the stage settle, has SpawnBoss bring in
 * one boss and then times a fixed number of frames. A pass shares nothing with the next but the
 * list of results. FormatBossFight turns one result into a line of key=value pairs.
 */
#include "bench/BossFight.h"

#include "app/GameHost.h"
#include "bench/AutoplayOptions.h"
#include "bench/FrameStats.h"
#include "bench/LiveShots.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/bosses/Boss.h"
#include "game/bosses/LandingSpot.h"
#include "game/core/GameData.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"
#include "game/player/Player.h"
#include "game/round/StageSpawner.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStage = "Dream_0";
// Frames for the stage to load and its first run to start before the boss comes.
constexpr int kSettleFrames = 30;
// The boss comes this far from the player, like a boss placed at its safe distance.
constexpr float kBossDistance = 8.0f;

// Draws the chosen boss from the stage's deck near the player; none when the stage is not running.
game::Boss* SpawnBoss(game::RoundState& round, game::StageSpawner& spawner, int32_t index) {
    const engine::SceneObject* player = round.PlayerObject();
    if (player == nullptr) {
        return nullptr;
    }
    const engine::Vec2 at = player->GetTransform().Position().XY();
    const game::LandingSpot search{at, kBossDistance};
    const engine::Vec2 spot =
        search
            .Find(round.GetWorld(), &round,
                  [&](engine::Vec2 candidate) {
                      // Turns down spots nearer than 8 * 0.75 = 6 units, so one at 6.5 passes. If
                      // the search finds none, the boss goes 8 units along x from the player
                      // without this test.
                      return engine::Vec2::Distance(candidate, at) >= kBossDistance * 0.75f;
                  })
            .value_or(at + engine::Vec2{kBossDistance, 0.0f});
    // With a single index in the pool, the spawner has no other boss to draw.
    spawner.m_bossIndexPool = {index};
    spawner.SpawnBoss(spot);
    // The boss is picked up as the round's target, so the spawner must have set it by the time
    // SpawnBoss returns. No target, or one without a Boss component, gives null.
    engine::SceneObject* spawned = round.Target();
    return spawned != nullptr ? spawned->GetComponent<game::Boss>() : nullptr;
}

} // namespace

// The number of bosses is known only once a stage is running, so the loop ends by starting one
// host too many: with 3 bosses, the fourth pass finds index 3 past the end and returns. A failure
// returns the fights finished so far.
std::vector<BossFightResult> RunBossFights(bool hard, int frames) {
    std::vector<BossFightResult> results;
    for (int32_t index = 0;; ++index) {
        // Declared before the host so that it is destroyed after it, and the host's files stay in
        // place until the host is gone.
        testing_support::TempDir folder;
        app::GameHost host(AutoplayOptions(folder.Path(), kStage, hard));
        if (!host.Start()) {
            return results;
        }
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            host.RunHeadlessFrame();
        }
        game::RoundState* round = game::GameScene(host.World());
        game::StageSpawner* spawner =
            round != nullptr ? round->GetObject().GetComponent<game::StageSpawner>() : nullptr;
        game::Player* player = round != nullptr && round->PlayerObject() != nullptr
                                   ? round->PlayerObject()->GetComponent<game::Player>()
                                   : nullptr;
        if (spawner == nullptr || spawner->m_bossData == nullptr || player == nullptr) {
            engine::Log::Error("boss-fight: {} did not start a run", kStage);
            return results;
        }
        const game::BossData& bosses = *spawner->m_bossData;
        if (static_cast<size_t>(index) >= bosses.data.size()) {
            return results;
        }
        game::Boss* boss = SpawnBoss(*round, *spawner, index);
        if (boss == nullptr) {
            engine::Log::Error("boss-fight: boss {} was not spawned",
                               bosses.data[static_cast<size_t>(index)].m_name);
            return results;
        }
        // Neither side may die, or the fight would end before all the frames are timed.
        boss->m_invincible = true;
        player->m_invincible = true;

        BossFightResult result;
        result.boss = bosses.data[static_cast<size_t>(index)].m_name;
        result.hard = hard;
        result.frames = frames;
        std::vector<double> frameMs;
        frameMs.reserve(static_cast<size_t>(frames));
        const auto* navigation = host.World().GetSystem<engine::NavigationSystem>();
        // Tiles built while the stage loaded are taken off at the end: 40 before and 55 after are
        // reported as 15.
        const int64_t tilesBefore = navigation != nullptr ? navigation->TilesBuilt() : 0;
        for (int frame = 0; frame < frames; ++frame) {
            const auto start = Clock::now();
            // The thread's CPU time is kept beside the wall time. A slow frame with little CPU
            // time was mostly spent waiting, not on this thread's own work.
            const double cpuStart = ThreadCpuSeconds();
            host.RunHeadlessFrame();
            result.cpuMsMax = std::max(result.cpuMsMax, (ThreadCpuSeconds() - cpuStart) * 1000.0);
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Shots and agents are counted after both clocks have been read, so the counting does
            // not add to the frame's time.
            result.liveShotsPeak = std::max(result.liveShotsPeak, LiveShots(host.World()));
            // Looked up again each frame, so a navigation system that appears during the fight is
            // counted from then on.
            navigation = host.World().GetSystem<engine::NavigationSystem>();
            result.agentsPeak =
                std::max(result.agentsPeak, navigation != nullptr ? navigation->AgentCount() : 0);
        }
        result.navTilesBuilt = navigation != nullptr ? navigation->TilesBuilt() - tilesBefore : 0;
        const FrameStats stats = Summarise(frameMs);
        result.msMean = stats.mean;
        result.msP50 = stats.p50;
        result.msP99 = stats.p99;
        result.msMax = stats.max;
        result.peakRssMb = PeakRssMb();
        results.push_back(result);
    }
}

std::string FormatBossFight(const BossFightResult& result) {
    return fmt::format(
        "boss-fight boss={} hard={} frames={} ms_per_frame_mean={:.3f} ms_per_frame_p50={:.3f} "
        "ms_per_frame_p99={:.3f} ms_per_frame_max={:.3f} cpu_ms_per_frame_max={:.3f} live_shots_peak={} "
        "nav_tiles_built={} agents_peak={} peak_rss_mb={:.1f}",
        result.boss, result.hard ? 1 : 0, result.frames, result.msMean, result.msP50, result.msP99,
        result.msMax, result.cpuMsMax, result.liveShotsPeak, result.navTilesBuilt, result.agentsPeak,
        result.peakRssMb);
}

} // namespace bench
