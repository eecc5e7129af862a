#include "game/player/PlayerTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/ComponentActions.h"
#include "game/combat/DamageableEntity.h"
#include "game/player/ButtonListener.h"
#include "game/player/Magnifier.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& types) {
    // After the combat types: the player builds on DamageableEntity.
    engine::RegisterComponent<Player, DamageableEntity>(types, "Player");
    engine::RegisterComponent<Weapon>(types, "Weapon");
    engine::RegisterComponent<Magnifier, Weapon>(types, "Magnifier");
    engine::RegisterComponent<ButtonListener>(types, "ButtonListener");
}

} // namespace game
