#pragma once

#include "engine/core/EventChannel.h"

#include <vector>

namespace engine {
class World;
} // namespace engine

namespace game {

// Writes the run's events to the world's event log (--events), one line each, as they are published:
// round_started, box_collected, level_reached, paused, resumed, player_hit, game_over, win, boss_spawned,
// boss_killed.
class RunEventLog {
public:
    // Starts listening on world's channel; nothing is written while the world records no events.
    void Listen(engine::World& world);

private:
    std::vector<engine::Subscription> m_subscriptions;
};

} // namespace game
