#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the combat components: entities, projectiles, area effects and their helpers.
void RegisterCombatTypes(engine::TypeRegistry& types);

} // namespace game
