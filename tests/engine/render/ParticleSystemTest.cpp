/*
 * Steps particle systems at a fixed 60 frames per second and judges them by the number of living
 * particles and by whether they play or are alive. Each test takes a silenced system from
 * MakeSystem, sets just the properties it is about, calls Play and lets the world run for a given
 * time.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A new component on an active object starts playing by itself, so it is stopped and emptied
// first. With no rate and a lifetime of 10 s, longer than any test runs, the count changes only
// through what a test sets.
engine::ParticleSystem& MakeSystem(engine::World& world) {
    auto& system = world.CreateObject("effect").AddComponent<engine::ParticleSystem>();
    system.Stop();
    system.Clear();
    system.m_rateOverTime = 0.0f;
    system.m_startLifetime = {10.0f, 10.0f};
    return system;
}

void RunFor(engine::World& world, float seconds) {
    // Adding 0.5 rounds to the nearest frame. Without it, 0.55 s could come out just below 33 in
    // floating point and lose a frame.
    for (int frames = static_cast<int>(seconds / kFrame + 0.5f); frames > 0; --frames) {
        world.RunFrame(kFrame);
    }
}

TEST(ParticleSystem, BurstAtTheStartComesOutWithPlay) {
    engine::World world;
    auto& system = MakeSystem(world);
    // The second burst gives 3 particles at 0.5 s and 3 more 0.1 s later. That makes 5 + 3 = 8 at
    // 0.55 s and 11 at 0.65 s.
    system.m_bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.1f}};
    system.Play();
    EXPECT_EQ(system.ParticleCount(), 5u);
    RunFor(world, 0.55f);
    EXPECT_EQ(system.ParticleCount(), 8u) << "the second burst's first cycle";
    RunFor(world, 0.1f);
    EXPECT_EQ(system.ParticleCount(), 11u) << "and its second, an interval later";
}

TEST(ParticleSystem, EmitsAtItsRateAndLoopsItsBursts) {
    engine::World world;
    auto& system = MakeSystem(world);
    system.m_rateOverTime = 20.0f;
    system.Play();
    RunFor(world, 1.0f);
    EXPECT_NEAR(static_cast<double>(system.ParticleCount()), 20.0, 1.0);

    system.Clear();
    system.m_rateOverTime = 0.0f;
    system.m_duration = 0.5f;
    system.m_bursts = {{0.0f, 2, 1, 0.01f}};
    system.Play();
    RunFor(world, 1.2f);
    EXPECT_EQ(system.ParticleCount(), 6u) << "a looping cycle bursts again at each start: 0, 0.5 and 1.0 s";
}

TEST(ParticleSystem, ParticlesDieAfterTheirLifetimeAndStopEndsEmission) {
    engine::World world;
    auto& system = MakeSystem(world);
    system.m_startLifetime = {0.5f, 0.5f};
    system.m_rateOverTime = 10.0f;
    system.Play();
    RunFor(world, 0.3f);
    // Stop ends the emission but leaves the living particles, so the system is alive without
    // playing. The next 0.6 s outlast the 0.5 s lifetime of even the youngest one.
    system.Stop();
    const size_t living = system.ParticleCount();
    EXPECT_GT(living, 0u);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    RunFor(world, 0.6f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, NonLoopingSystemStopsAfterItsDurationAndCapsItsCount) {
    engine::World world;
    auto& system = MakeSystem(world);
    system.m_looping = false;
    system.m_duration = 0.25f;
    system.m_maxParticles = 7;
    // In 0.25 s this rate would give about 25 particles, so the cap of 7 is what holds the count.
    // None dies before the check.
    system.m_rateOverTime = 100.0f;
    system.Play();
    RunFor(world, 0.5f);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 7u);
}

TEST(ParticleSystem, DeactivationClearsItAndActivationPlaysOnAwake) {
    engine::World world;
    auto& system = MakeSystem(world);
    system.m_bursts = {{0.0f, 4, 1, 0.01f}};
    system.Play();
    // Clearing happens inside SetActive, with no frame between. The 4 particles after reactivation
    // therefore come from a fresh start burst.
    system.GetObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0u);
    system.GetObject().SetActive(true); // m_playOnAwake is on by default
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 4u);
}

} // namespace
