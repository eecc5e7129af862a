#pragma once

#include <cstdint>

namespace engine {

// The world's clocks. Game time is scaled by the time scale (0 pauses physics, frame time and the
// game-time waits of routines) and by the game speed; real time is not. The time scale says whether the
// game runs (pause and resume set it), the game speed how fast it runs while it does (a slower game
// for players who need one): each frame adds real frame time x time scale x game speed. The fixed step
// stays the same, so a slower game takes fewer physics steps per frame and a run is as repeatable as
// at full speed. Inside a physics step DeltaTime() is the fixed step.
class Time {
public:
    static constexpr float kDefaultFixedStep = 0.02f;

    float DeltaTime() const { return m_inFixedStep ? m_fixedStep : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return m_fixedStep; }
    double GameTime() const { return m_gameTime; }
    double RealTime() const { return m_realTime; }
    float TimeScale() const { return m_timeScale; }
    float GameSpeed() const { return m_gameSpeed; }
    uint64_t FrameCount() const { return m_frame; }
    bool InFixedStep() const { return m_inFixedStep; }
    // Physics steps begun, each counted as its walk of the components' physics steps starts.
    uint64_t FixedStepCount() const { return m_fixedSteps; }

    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float step) { m_fixedStep = step; }
    // A speed that is not above 0 (or not a number) is no speed: full speed instead.
    void SetGameSpeed(float speed) { m_gameSpeed = speed > 0.0f ? speed : 1.0f; }

    // Everything the clocks carry from one frame to the next, so that a run started from them in
    // another world (a replay of a stage) counts time exactly as the first did.
    struct Clocks {
        double gameTime = 0.0;
        double realTime = 0.0;
        double fixedAccumulator = 0.0;
        float timeScale = 1.0f;
        float fixedStep = kDefaultFixedStep;
        uint64_t frame = 0;
    };
    Clocks Saved() const {
        return {m_gameTime, m_realTime, m_fixedAccumulator, m_timeScale, m_fixedStep, m_frame};
    }
    void Restore(const Clocks& clocks) {
        m_gameTime = clocks.gameTime;
        m_realTime = clocks.realTime;
        m_fixedAccumulator = clocks.fixedAccumulator;
        SetTimeScale(clocks.timeScale);
        m_fixedStep = clocks.fixedStep;
        m_frame = clocks.frame;
    }

private:
    friend class World;

    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_fixedStep = kDefaultFixedStep;
    float m_timeScale = 1.0f;
    float m_gameSpeed = 1.0f;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_fixedAccumulator = 0.0;
    uint64_t m_frame = 0;
    uint64_t m_fixedSteps = 0;
    bool m_inFixedStep = false;
};

} // namespace engine
