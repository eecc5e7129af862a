#pragma once

#include <cstdint>

namespace engine {
class World;
} // namespace engine

namespace game {

// The layers the combat rules name, looked up once; -1 for a layer the table does not have. Every
// pooled shot keeps a copy, so each index takes one byte (there are at most 16 layers).
struct CombatLayers {
    int8_t wall = -1;
    int8_t player = -1;
    int8_t playerProjectile = -1;
    int8_t enemyProjectile = -1;
    int8_t neutralProjectile = -1;
    int8_t areaOfEffect = -1;

    static CombatLayers Of(engine::World& world);
};

} // namespace game
