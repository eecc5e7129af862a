#pragma once

#include "engine/core/Vec.h"

#include <cstdint>
#include <string_view>

namespace engine {
class LayerTable;
class SceneObject;
class World;
} // namespace engine

namespace game {

class GameSceneManager;

// What the combat components reach through the game manager and the pool, each guarded so that a
// small fixture without a manager, a pool or a stage controller still runs.

// Plays a sound effect through the game manager's sound player, when there is one.
void PlaySFX(std::string_view name);
// Adds a screen shake on the loaded stage's controller, when there is one.
void AddCameraShake(float duration, float intensity);
// The loaded stage's controller, or none.
GameSceneManager* GameScene();
// A pooled object placed at position with rotation degrees about z, or none (the pool logs unknown
// names; without a pool nothing is spawned).
engine::SceneObject* SpawnPooled(std::string_view name, engine::Vec2 position, float degrees = 0.0f,
                                 float z = 0.0f);

// value held to [min, max], min winning when the range is empty, like the engine the tuning data was
// made for (std::clamp would be undefined there).
inline float ClampSpeed(float value, float min, float max) {
    if (value < min) {
        return min;
    }
    return value > max ? max : value;
}

// The layers the combat rules name, looked up once; -1 for a layer the table does not have.
struct CombatLayers {
    int wall = -1;
    int player = -1;
    int playerProjectile = -1;
    int enemyProjectile = -1;
    int neutralProjectile = -1;
    int areaOfEffect = -1;

    static CombatLayers Of(engine::World& world);
};

} // namespace game
