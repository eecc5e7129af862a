#pragma once

#include <cstdint>

namespace engine {

// The world's clocks. Game time is scaled by the time scale (0 pauses physics, frame time and the
// game-time waits of routines); real time is not. Inside a physics step DeltaTime() is the fixed step.
class Time {
public:
    static constexpr float kDefaultFixedStep = 0.02f;

    float DeltaTime() const { return m_inFixedStep ? m_fixedStep : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return m_fixedStep; }
    double GameTime() const { return m_gameTime; }
    double RealTime() const { return m_realTime; }
    float TimeScale() const { return m_timeScale; }
    uint64_t FrameCount() const { return m_frame; }
    bool InFixedStep() const { return m_inFixedStep; }
    // Physics steps begun, each counted as its walk of the components' physics steps starts.
    uint64_t FixedStepCount() const { return m_fixedSteps; }

    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float step) { m_fixedStep = step; }

private:
    friend class World;

    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_fixedStep = kDefaultFixedStep;
    float m_timeScale = 1.0f;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_fixedAccumulator = 0.0;
    uint64_t m_frame = 0;
    uint64_t m_fixedSteps = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
