#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

#include <string_view>

namespace engine {
class Component;
class SceneObject;
class World;
} // namespace engine

namespace game {

class RoundState;

// The game's shared services of one world, reached through its game manager and its pool. A call
// whose service is missing says so once per world in the log (ReportMissingService) and does nothing.

// The loaded stage's run, or none: without a game manager (a small fixture) quietly, otherwise said
// once in the world's log, for what asks lives in a stage and acts as outside a run without one.
RoundState* GameScene(engine::World& world);
// The loaded stage's run or none, quietly: for code that also runs outside a stage (menus).
RoundState* LoadedStage(engine::World& world);
// A pooled object placed at position with rotation degrees about z, or none (the pool logs unknown
// names; without a pool nothing is spawned).
engine::SceneObject* SpawnPooled(engine::World& world, std::string_view name, engine::Vec2 position,
                                 float degrees = 0.0f, float z = 0.0f);

// Writes an error line the first time in this world that a call finds no missing (say "pool"): what
// was asked (request) and that it, and every later call that needs it, does nothing. Later calls
// stay quiet, so a fixture or scene without the service logs one line, not one per frame.
void ReportMissingService(engine::World& world, std::string_view missing, std::string_view request);

namespace detail {
// Whether self may take a slot that holder fills: yes when the slot is free or already self's;
// otherwise self's object is destroyed.
bool MayClaim(const engine::Component* holder, engine::Component& self);
} // namespace detail

// Registers self in the slot of a one-of-a-kind component (the game manager, a scene's pool, stage
// controller or camera), unless another live instance holds it: a newcomer then destroys its own
// object and does nothing else, and gets false.
template <class T> bool ClaimSoleInstance(engine::Ref<T>& slot, T& self) {
    if (!detail::MayClaim(slot.Get(), self)) {
        return false;
    }
    slot = &self;
    return true;
}

} // namespace game
