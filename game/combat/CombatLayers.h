#pragma once

namespace engine {
class World;
} // namespace engine

namespace game {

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
