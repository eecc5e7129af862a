#pragma once

#include "engine/core/Vec.h"

#include <functional>
#include <optional>

namespace engine {
class World;
}

namespace game {

class GameSceneManager;

// Where a teleporting or leaping boss may come down. Candidates are drawn around a centre by a
// radius; one is taken when it lies inside the current level's spawn rectangle (so never outside
// the arena or beyond a mist that has not lifted), its box touches no wall or bound (closed gates
// are bounds) and the caller's own test accepts it. A candidate whose box is blocked widens the
// radius by radiusGrowth; one outside the level or refused by the caller is drawn again. The search
// gives up after kAttempts candidates, so a level with no free floor cannot hang the boss.
struct LandingSpot {
    static constexpr int kAttempts = 200;

    engine::Vec2 centre;
    float radius = 0.0f;
    float radiusGrowth = 0.5f;
    engine::Vec2 clearance{1.0f, 1.0f};
    // Draws the first candidate at the centre itself instead of around it.
    bool tryCentreFirst = false;

    // The spot found, or none after kAttempts candidates.
    std::optional<engine::Vec2> Find(engine::World& world, const GameSceneManager* scene,
                                     const std::function<bool(engine::Vec2)>& accept = {}) const;
    // Whether the point lies inside the current level's spawn rectangle (true without a stage).
    static bool InCurrentLevel(const GameSceneManager* scene, engine::Vec2 point);
};

} // namespace game
