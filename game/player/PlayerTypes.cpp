#include "game/player/PlayerTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/ComponentActions.h"
#include "game/player/ButtonListener.h"
#include "game/player/Magnifier.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& types) {
    // The Player type itself is registered with the combat types, next to its base; its actions are here.
    engine::ComponentActions<Player> playerActions;
    Player::DeclareActions(playerActions);
    engine::ActionRegistry::Declare(typeid(Player), playerActions.Take());

    engine::RegisterComponent<Weapon>(types, "Weapon");
    engine::RegisterComponent<Magnifier, Weapon>(types, "Magnifier");
    engine::RegisterComponent<ButtonListener>(types, "ButtonListener");
}

} // namespace game
