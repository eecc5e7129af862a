#pragma once

#include <string>

namespace engine {
class World;
}

namespace bench {

// The bullet-storm workload: E emitters fire rings of enemy shots in a walled arena at a target
// moving on a circle, for a number of frames of 1/60 s with one physics step each.
struct BulletStormResult {
    int emitters = 0;
    int frames = 0;
    double msMean = 0.0;
    double msP50 = 0.0;
    double msP99 = 0.0;
    int liveEnd = 0;
    long spawned = 0;
    long hits = 0;
    long wallDeaths = 0;
    long expiries = 0;
    double peakRssMb = 0.0;
    // The most shots alive at once, and the run's resident memory growth per shot of that peak.
    int peakLive = 0;
    double bytesPerShot = 0.0;
    // Shots alive summed over the frames: the steps of shot flight the run did.
    long long shotSteps = 0;
    // CPU seconds the run's frames took on this thread: unlike wall-clock time it leaves out the time
    // other processes had the core, so ratios stay readable on a busy machine.
    double cpuSeconds = 0.0;
};

// What a run through the game may do beside the workload, outside the frames it times: set the world
// up further before the first shot, and act after each frame.
class BulletStormObserver {
public:
    virtual ~BulletStormObserver() = default;
    virtual void Prepare(engine::World& world) = 0;
    virtual void AfterFrame(engine::World& world) = 0;
};

// Through the game: shot templates handed out by the object pool, Projectile with OverrideSpeed, the
// layer matrix, the physics world and its contact dispatch.
BulletStormResult RunBulletStormEngine(int emitters, int frames, BulletStormObserver* observer = nullptr);
// The same work written straight on Box2D, as the yardstick for the engine's own cost.
BulletStormResult RunBulletStormBare(int emitters, int frames);
// The same work as a minimal flat-array loop (positions, velocities, speeds and lifetimes in arrays, a
// uniform grid for the walls and the target): what the work costs at least.
BulletStormResult RunBulletStormLimit(int emitters, int frames);

// The largest difference between the event counts of two runs (hits, wall deaths, expiries, shots
// alive at the end), in percent of the first run's count.
double LargestEventDifferencePercent(const BulletStormResult& reference, const BulletStormResult& other);

// One line in the workload's report form; impl is "engine", "bare" or "limit".
std::string FormatBulletStorm(const std::string& impl, const BulletStormResult& result);

} // namespace bench
