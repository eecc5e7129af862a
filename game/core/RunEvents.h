#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <string_view>

// What happens in a run, told on the world's event channel (engine::World::Channel) by whoever makes
// it happen and heard by whoever needs it: the stage controller, the HUD, the event log. Each event is
// a plain struct published once, at the moment it happens; a name it carries lives at least as long as
// the delivery.

namespace game {

// A run starts (also a retry), at this level.
struct RoundStarted {
    int32_t level = 0;
};

// The player picked up a box; score is the run's score after it, weapon the index in the weapon table
// of the weapon the box equipped (-1: none).
struct BoxCollected {
    int32_t score = 0;
    int32_t weapon = -1;
};

// The run moved on to a new level.
struct LevelReached {
    int32_t level = 0;
};

// The run paused (the pause menu, a lost focus or pad) or went on again, at level.
struct RunPaused {
    int32_t level = 0;
};
struct RunResumed {
    int32_t level = 0;
};

// The player lost lives since the last frame; lives is what is left.
struct PlayerHit {
    int32_t lives = 0;
};

// The player's death began: the run ends in a game over.
struct PlayerDied {};

// The player entered the win zone: the run is won unless it is lost already.
struct WinZoneReached {};

// The game over stands, with the run's score and the stage's hi-score after it: newHiScore when the
// score beat the hi-score, which is now the score.
struct RunLost {
    int32_t score = 0;
    int32_t hiScore = 0;
    bool newHiScore = false;
};

// The run was won, with its score.
struct RunWon {
    int32_t score = 0;
};

// A boss came into play: its table name, the level it came at and its health.
struct BossSpawned {
    std::string_view boss;
    int64_t level = 0;
    int32_t health = 0;
};

// A boss finished dying, at the level it died in, where its body ended.
struct BossKilled {
    std::string_view boss;
    int32_t level = 0;
    engine::Vec2 position;
};

// A shot or a blast shakes the stage camera: seconds, strongest at the start.
struct CameraShakeRequested {
    float duration = 0.0f;
    float intensity = 0.0f;
};

} // namespace game
