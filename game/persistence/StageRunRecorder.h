#pragma once

#include "engine/core/EventChannel.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/HeldInput.h"
#include "engine/input/InputEvent.h"
#include "game/persistence/ReplayStart.h"
#include "game/persistence/ReplayStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InputRecorder;
} // namespace engine

namespace game {

// Records every visit to a stage into the player's replay store, from the frame the stage scene
// comes in until it is left: the recording's first line holds what the stage started from
// (ReplayStart, as it stood at the end of the frame before), then the input of every frame, each
// line written as its frame ends, so that a game that is killed keeps what it played. A retry stays
// in the same recording. The store's list learns the run's best score, whether it was won and its
// length at each game over and win (when none came, its length when the stage is left). Writing a frame's
// line is the only work a frame does for it: the state it may start from is copied in memory, and written
// once.
class StageRunRecorder final : public engine::WorldSystem {
public:
    // The world's input system must exist; seed and fixedFrameTime go in the recording's header.
    StageRunRecorder(engine::World& world, uint32_t seed, float fixedFrameTime);
    ~StageRunRecorder() override;

    // At the end of every frame (after the systems that draw).
    void Render(engine::World& world) override;

    bool Recording() const { return m_recorder != nullptr; }

private:
    void BeginRun(engine::World& world, const std::string& scene);
    void EndRun();
    void Remember(engine::World& world);
    void OnResult(int32_t score, bool won);

    uint32_t m_seed;
    float m_fixedFrameTime;
    ReplayStore m_store;
    std::vector<engine::InputEvent> m_frameEvents;
    engine::Subscription m_lost;
    engine::Subscription m_won;
    engine::Subscription m_retried;
    // The end of the last frame, what a stage that comes in this frame starts from.
    engine::Time::Clocks m_clocks;
    engine::Random m_random;
    engine::HeldInput m_held;
    std::string m_scene;
    std::unique_ptr<engine::InputRecorder> m_recorder;
    ReplayStore::Run m_run;
    uint64_t m_frames = 0;
    double m_elapsed = 0.0;
    // Whether a game over or a win came in this recording.
    bool m_results = false;
};

} // namespace game
