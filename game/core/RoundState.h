#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"

#include <cstdint>
#include <optional>

namespace engine {
class SceneObject;
} // namespace engine

namespace game {

// What the rest of the game may ask of the run in a stage scene, implemented by the stage's
// controller in round/ and reached through GameScene(). Changes to the run are told as events
// (RunEvents.h), never made through this.
class RoundState : public engine::Component {
public:
    // The rectangle of a level in which boxes and bosses appear.
    struct SpawnArea {
        engine::Vec2 bottomLeft;
        engine::Vec2 topRight;
    };

    virtual int32_t StageIndex() const = 0;
    // The current level, counted from 0, and how many levels the stage has.
    virtual int32_t Level() const = 0;
    virtual int32_t LevelCount() const = 0;
    // The spawn rectangle of a level, none for a level the stage does not have.
    virtual std::optional<SpawnArea> LevelSpawnArea(int32_t level) const = 0;
    virtual bool IsPaused() const = 0;
    // The player died in this run: enemies, bosses and boxes stop acting on it.
    virtual bool IsGameOver() const = 0;
    virtual bool BossActive() const = 0;
    // The game-over screen is up, waiting for a retry.
    virtual bool GameOverScreenShown() const = 0;
    // The player's object once the stage has started, or none.
    virtual engine::SceneObject* PlayerObject() const = 0;
    // The crosshair the player aims at, or none.
    virtual engine::SceneObject* Crosshair() const = 0;
    // What the compass points at (the box, the boss or the win zone), or none.
    virtual engine::SceneObject* Target() const = 0;
};

} // namespace game
