/*
 * Enters the component classes of the player, the weapons and the controls around them into a type
 * registry, each under a string name and, where it has one, with its component base.
 */
#include "game/player/PlayerTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/combat/DamageableEntity.h"
#include "game/player/AssistGameSpeed.h"
#include "game/player/ButtonListener.h"
#include "game/player/Magnifier.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& types) {
    // After the combat types: the player builds on DamageableEntity.
    types.Register<Player, DamageableEntity>("Player");
    types.Register<Weapon>("Weapon");
    // Follows Weapon because it names Weapon as its base.
    types.Register<Magnifier, Weapon>("Magnifier");
    types.Register<ButtonListener>("ButtonListener");
    types.Register<AssistGameSpeed>("AssistGameSpeed");
}

} // namespace game
