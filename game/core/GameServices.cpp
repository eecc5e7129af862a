/*
 * Finds the current run and the pool from a world, and settles which component may hold a
 * one-of-a-kind slot. Lookups go through the world's manager or pooler slot and return null when
 * something is absent; GameScene and SpawnPooled can also report it, through a set kept per world.
 * MayClaim is the untyped half of ClaimSoleInstance.
 */
#include "game/core/GameServices.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/RoundState.h"

#include <set>
#include <string>

namespace game {

namespace {
// The services a world has already said it lacks.
struct ReportedServices {
    // std::less<> lets contains take a string_view without building a std::string.
    std::set<std::string, std::less<>> m_missing;
};
} // namespace

RoundState* LoadedStage(engine::World& world) {
    const GameManager* manager = GameManager::Of(world).m_game.Get();
    return manager != nullptr ? manager->m_gameScene.Get() : nullptr;
}

RoundState* GameScene(engine::World& world) {
    RoundState* round = LoadedStage(world);
    if (round == nullptr && GameManager::Of(world).m_game.Get() != nullptr) {
        ReportMissingService(world, "stage controller",
                             "asking for the run (the player, enemies and bosses act as outside one)");
    }
    return round;
}

engine::SceneObject* SpawnPooled(engine::World& world, std::string_view name, engine::Vec2 position,
                                 float degrees, float z) {
    ObjectPooler* pooler = ObjectPooler::Of(world).m_pooler.Get();
    if (pooler == nullptr) {
        ReportMissingService(world, "pool (ObjectPooler)", "spawn \"" + std::string(name) + "\"");
        return nullptr;
    }
    return pooler->SpawnObject(name, engine::Vec3{position, z}, engine::Vec3{0.0f, 0.0f, degrees});
}

void ReportMissingService(engine::World& world, std::string_view missing, std::string_view request) {
    auto& reported = world.Service<ReportedServices>().m_missing;
    // Only the missing service is the key, not the request: after one SpawnPooled without a pool,
    // a spawn of another name logs nothing more.
    if (reported.contains(missing)) {
        return;
    }
    reported.emplace(missing);
    engine::Log::Error("No {} in this world: {} does nothing, nor does any later call that needs it", missing,
                       request);
}

namespace detail {
bool MayClaim(const engine::Component* holder, engine::Component& self) {
    // A component that claims its slot again succeeds; without the second test it would destroy
    // its own object.
    if (holder == nullptr || holder == &self) {
        return true;
    }
    self.GetWorld().Destroy(self.GetObject());
    return false;
}
} // namespace detail

} // namespace game
