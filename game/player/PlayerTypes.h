#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the player's and the weapons' component types (after the combat types: the player
// derives from DamageableEntity).
void RegisterPlayerTypes(engine::TypeRegistry& types);

} // namespace game
