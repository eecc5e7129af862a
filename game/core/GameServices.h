#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"

#include <string_view>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace game {

class RoundState;

// The game's shared services, reached through the game manager and the pool, each guarded so that a
// small fixture without a manager, a sound player, a pool or a stage controller still runs.

// Plays a sound effect through the game manager's sound player, when there is one.
void PlaySFX(std::string_view name);
// Starts a music track through the game manager's music player, when there is one.
void PlayBGM(std::string_view name);
// Stops the music, when there is a music player.
void StopBGM();
// The loaded stage's run, or none: without a game manager (a small fixture) quietly, otherwise said
// once in the log, for what asks lives in a stage and acts as outside a run without one.
RoundState* GameScene();
// The loaded stage's run or none, quietly: for code that also runs outside a stage (menus).
RoundState* LoadedStage();
// A pooled object placed at position with rotation degrees about z, or none (the pool logs unknown
// names; without a pool nothing is spawned).
engine::SceneObject* SpawnPooled(std::string_view name, engine::Vec2 position, float degrees = 0.0f,
                                 float z = 0.0f);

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
