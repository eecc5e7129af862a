/*
 * Turns the run's events into lines of the world's event log. Each subscription made in Listen
 * pairs an event type with a line name and a small function that picks the fields, while WriteOn
 * adds the game time and does the writing. The subscriptions are kept in m_subscriptions, and
 * their handlers refer to the world they were made for.
 */
#include "game/round/RunEventLog.h"

#include "engine/core/World.h"
#include "engine/platform/EventLog.h"
#include "game/core/RunEvents.h"
#include "game/persistence/GameSettings.h"

#include <string>

namespace game {

namespace {
// Subscribes a writer of one event type: fields turns the event into its line's fields.
template <class E, class Fields>
engine::Subscription WriteOn(engine::World& world, std::string_view name, Fields fields) {
    // The handler outlives this call but holds the world by reference and the name as a view. The
    // world must therefore outlive the subscription, and the name must be lasting text such as the
    // literals passed below.
    return world.Channel().Subscribe<E>([&world, name, fields](const E& event) {
        // The log is looked up at each event, and without one the fields are not even built.
        if (engine::EventLog* events = world.Events()) {
            events->Write(world.GetTime().GameTime(), name, fields(event));
        }
    });
}
} // namespace

void RunEventLog::Listen(engine::World& world) {
    // A second call replaces the earlier subscriptions instead of adding another set beside them.
    m_subscriptions.clear();
    // A round run with assist options says which: the run repeats only with the same ones.
    m_subscriptions.push_back(
        WriteOn<RoundStarted>(world, "round_started", [&world](const RoundStarted& event) {
            engine::Json fields{{"level", event.level}};
            // Read when the round starts, not when listening begins. Without assist the key is
            // left out of the line.
            if (const GameSettings& settings = GameSettings::Of(world); settings.AssistOn()) {
                fields["assist"] = settings.AssistFields();
            }
            return fields;
        }));
    // For example, a box that brings the score to 7 gives a box_collected line with score 7.
    m_subscriptions.push_back(WriteOn<BoxCollected>(world, "box_collected", [](const BoxCollected& event) {
        return engine::Json{{"score", event.score}};
    }));
    m_subscriptions.push_back(WriteOn<LevelReached>(world, "level_reached", [](const LevelReached& event) {
        return engine::Json{{"level", event.level}};
    }));
    m_subscriptions.push_back(WriteOn<RunPaused>(world, "paused", [](const RunPaused& event) {
        return engine::Json{{"level", event.level}};
    }));
    m_subscriptions.push_back(WriteOn<RunResumed>(world, "resumed", [](const RunResumed& event) {
        return engine::Json{{"level", event.level}};
    }));
    m_subscriptions.push_back(WriteOn<PlayerHit>(world, "player_hit", [](const PlayerHit& event) {
        return engine::Json{{"lives", event.lives}};
    }));
    m_subscriptions.push_back(WriteOn<RunLost>(world, "game_over", [](const RunLost& event) {
        return engine::Json{{"score", event.score}};
    }));
    m_subscriptions.push_back(WriteOn<RunWon>(world, "win", [](const RunWon& event) {
        return engine::Json{{"score", event.score}};
    }));
    m_subscriptions.push_back(WriteOn<BossSpawned>(world, "boss_spawned", [](const BossSpawned& event) {
        return engine::Json{
            {"boss", std::string(event.boss)}, {"level", event.level}, {"health", event.health}};
    }));
    m_subscriptions.push_back(WriteOn<BossKilled>(world, "boss_killed", [](const BossKilled& event) {
        return engine::Json{{"boss", std::string(event.boss)}, {"level", event.level}};
    }));
}

} // namespace game
