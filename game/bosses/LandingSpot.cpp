/*
 * Picks a free point for a boss to come down on, first by random draws and then by a grid search.
 * Find draws candidates and returns the first that passes; NearestFree takes over when the draws
 * run out. Both get their rectangles from ReachableAreas, which is rebuilt on each call, so the
 * result follows the round's current level. Nothing is kept between calls.
 */
#include "game/bosses/LandingSpot.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/RoundState.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {
struct Area {
    engine::Vec2 low;
    engine::Vec2 high;
};

// The spawn rectangles of the levels up to the current one; none without a stage.
std::vector<Area> ReachableAreas(const RoundState* round) {
    // One level without a spawn area discards the whole list, and callers then behave as they do
    // without a stage. The level is clamped first, so an index past the last level uses every
    // rectangle there is.
    std::vector<Area> areas;
    if (round == nullptr || round->LevelCount() == 0) {
        return areas;
    }
    const int32_t current = std::clamp(round->Level(), 0, round->LevelCount() - 1);
    for (int32_t level = 0; level <= current; ++level) {
        const std::optional<RoundState::SpawnArea> area = round->LevelSpawnArea(level);
        if (!area) {
            return {};
        }
        areas.push_back({area->bottomLeft, area->topRight});
    }
    return areas;
}

bool Inside(const Area& area, engine::Vec2 point) {
    return point.x >= area.low.x && point.x <= area.high.x && point.y >= area.low.y && point.y <= area.high.y;
}
} // namespace

// An empty list means no limit, so every point passes; otherwise one containing rectangle is
// enough, edges included.
bool LandingSpot::InReach(const RoundState* round, engine::Vec2 point) {
    const std::vector<Area> areas = ReachableAreas(round);
    return areas.empty() ||
           std::any_of(areas.begin(), areas.end(), [&](const Area& area) { return Inside(area, point); });
}

std::optional<engine::Vec2> LandingSpot::Find(engine::World& world, const RoundState* round,
                                              const std::function<bool(engine::Vec2)>& accept) const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const uint16_t blocking = physics.LayerMask({"Wall", "Bound"});
    engine::Random& random = world.GetRandom();
    float reach = radius;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const engine::Vec2 candidate =
            attempt == 0 && tryCentreFirst ? centre : centre + random.InsideUnitCircle() * reach;
        // The reach and caller tests come before the physics query, and failing them leaves the
        // radius as it is. Only a blocked box widens it: from radius 20 with growth 0.5, four
        // blocked candidates give 22.
        if (!InReach(round, candidate) || (accept && !accept(candidate))) {
            continue;
        }
        if (!physics.OverlapBox(candidate, clearance, 0.0f, blocking).empty()) {
            reach += radiusGrowth;
            continue;
        }
        return candidate;
    }
    return NearestFree(physics, blocking, round, accept);
}

std::optional<engine::Vec2> LandingSpot::NearestFree(const engine::PhysicsWorld& physics, uint16_t blocking,
                                                     const RoundState* round,
                                                     const std::function<bool(engine::Vec2)>& accept) const {
    std::vector<Area> areas = ReachableAreas(round);
    if (areas.empty()) {
        // Without a stage, the square the radius spans around the centre.
        const float half = std::max({radius, clearance.x, clearance.y});
        areas.push_back({centre - engine::Vec2{half, half}, centre + engine::Vec2{half, half}});
    }
    // Half the smaller clearance side, but at least 0.25, so a tiny or zero clearance can neither
    // divide by zero nor flood the grid. A clearance of 1.6 by 1.6 gives 0.8.
    const float step = std::max(0.25f, 0.5f * std::min(clearance.x, clearance.y));
    std::vector<engine::Vec2> spots;
    for (const Area& area : areas) {
        // Rounding down keeps the last column inside the area: a width of 10 at step 0.8 gives 12,
        // so columns 0 to 12 end at 9.6.
        const auto columns = static_cast<int>(std::floor((area.high.x - area.low.x) / step));
        const auto rows = static_cast<int>(std::floor((area.high.y - area.low.y) / step));
        for (int column = 0; column <= columns; ++column) {
            for (int row = 0; row <= rows; ++row) {
                const engine::Vec2 spot = area.low + engine::Vec2{step * static_cast<float>(column),
                                                                  step * static_cast<float>(row)};
                if (!accept || accept(spot)) {
                    spots.push_back(spot);
                }
            }
        }
    }
    // Sorting by distance lets the physics query stop at the first free spot. The stable sort
    // keeps grid order among equal distances.
    std::stable_sort(spots.begin(), spots.end(), [&](engine::Vec2 a, engine::Vec2 b) {
        return engine::Vec2::Distance(a, centre) < engine::Vec2::Distance(b, centre);
    });
    const auto free = std::find_if(spots.begin(), spots.end(), [&](engine::Vec2 spot) {
        return physics.OverlapBox(spot, clearance, 0.0f, blocking).empty();
    });
    return free != spots.end() ? std::optional(*free) : std::nullopt;
}

} // namespace game
