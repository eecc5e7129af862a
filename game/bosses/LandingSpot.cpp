/*
 * Searches for a free landing spot by drawing random points and testing the cheap conditions,
 * level rectangle and caller's test, before the physics query.
 */
#include "game/bosses/LandingSpot.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/round/GameSceneManager.h"

#include <algorithm>

namespace game {

bool LandingSpot::InCurrentLevel(const GameSceneManager* scene, engine::Vec2 point) {
    // Without levels, or with corner lists of different lengths, there is no rectangle to test and
    // every point passes.
    if (scene == nullptr || scene->LevelCount() == 0 ||
        scene->m_boxSpawnBoundsTopRight.size() != scene->m_boxSpawnBoundsBottomLeft.size()) {
        return true;
    }
    // Clamping keeps the index within the levels: with 3 levels, an m_level of 5 uses entry 2.
    const auto level = static_cast<size_t>(std::clamp(scene->m_level, 0, scene->LevelCount() - 1));
    const engine::Vec2 low = scene->m_boxSpawnBoundsBottomLeft[level];
    const engine::Vec2 high = scene->m_boxSpawnBoundsTopRight[level];
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

std::optional<engine::Vec2> LandingSpot::Find(engine::World& world, const GameSceneManager* scene,
                                              const std::function<bool(engine::Vec2)>& accept) const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    const uint16_t blocking = physics.LayerMask({"Wall", "Bound"});
    engine::Random& random = world.GetRandom();
    float reach = radius;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const engine::Vec2 candidate =
            attempt == 0 && tryCentreFirst ? centre : centre + random.InsideUnitCircle() * reach;
        // A refused draw still uses up an attempt but leaves the reach unchanged.
        if (!InCurrentLevel(scene, candidate) || (accept && !accept(candidate))) {
            continue;
        }
        if (!physics.OverlapBox(candidate, clearance, 0.0f, blocking).empty()) {
            // Four blocked draws at a growth of 0.5 widen a reach of 20 to 22.
            reach += radiusGrowth;
            continue;
        }
        return candidate;
    }
    return std::nullopt;
}

} // namespace game
