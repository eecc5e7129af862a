#include "game/round/RoundTypes.h"

#include "engine/ui/ComponentActions.h"
#include "game/round/GameSceneManager.h"
#include "game/round/Pickup.h"
#include "game/round/Portal.h"
#include "game/round/TiledSprite.h"
#include "game/round/WinZone.h"
#include "game/ui/GameOverMenu.h"
#include "game/ui/GameWinMenu.h"
#include "game/ui/HealthBar.h"
#include "game/ui/NewWeaponLabel.h"

namespace game {

void RegisterRoundTypes(engine::TypeRegistry& types) {
    engine::RegisterComponent<GameSceneManager>(types, "GameSceneManager");
    engine::RegisterComponent<Pickup>(types, "Pickup");
    engine::RegisterComponent<Portal>(types, "Portal");
    engine::RegisterComponent<WinZone>(types, "WinZone");
    engine::RegisterComponent<TiledSprite>(types, "TiledSprite");
    engine::RegisterComponent<HealthBar>(types, "HealthBar");
    engine::RegisterComponent<NewWeaponLabel>(types, "NewWeaponLabel");
    engine::RegisterComponent<GameOverMenu, Menu>(types, "GameOverMenu");
    engine::RegisterComponent<GameWinMenu, Menu>(types, "GameWinMenu");
}

} // namespace game
