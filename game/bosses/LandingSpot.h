#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {
class PhysicsWorld;
class World;
} // namespace engine

namespace game {

class RoundState;

// Where a teleporting or leaping boss may come down. The area it may use is the part of the arena the
// player can reach: the spawn rectangles of every level up to the current one (the mists of earlier
// levels have lifted; the current level's mist closes off the rest). Candidates are drawn around a
// centre by a radius; one is taken when it lies in that area, its box touches no wall or bound (closed
// gates are bounds) and the caller's own test accepts it. A candidate whose box is blocked widens the
// radius by radiusGrowth; one outside the area or refused by the caller is drawn again. After
// kAttempts candidates the search stops drawing and takes the free, accepted spot of the area nearest
// the centre, looked for on a grid of half the clearance; there is none only when no spot of the
// area fits, so a level with no free floor cannot hang the boss.
struct LandingSpot {
    static constexpr int kAttempts = 200;

    engine::Vec2 centre;
    float radius = 0.0f;
    float radiusGrowth = 0.5f;
    engine::Vec2 clearance{1.0f, 1.0f};
    // Draws the first candidate at the centre itself instead of around it.
    bool tryCentreFirst = false;

    // The spot found, or none when no spot of the area fits.
    std::optional<engine::Vec2> Find(engine::World& world, const RoundState* round,
                                     const std::function<bool(engine::Vec2)>& accept = {}) const;
    // Whether the point lies in the spawn rectangle of the current level or of one before it (true
    // without a stage).
    static bool InReach(const RoundState* round, engine::Vec2 point);

private:
    // The free, accepted grid spot of the area nearest the centre.
    std::optional<engine::Vec2> NearestFree(const engine::PhysicsWorld& physics, uint16_t blocking,
                                            const RoundState* round,
                                            const std::function<bool(engine::Vec2)>& accept) const;
};

} // namespace game
