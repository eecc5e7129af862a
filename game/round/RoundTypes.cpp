/*
 * Ties the round's component classes to string names in the type registry, each name here equal to
 * its class name.
 */
#include "game/round/RoundTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/round/ControlsHint.h"
#include "game/round/GameOverMenu.h"
#include "game/round/GameSceneManager.h"
#include "game/round/GameWinMenu.h"
#include "game/round/Pickup.h"
#include "game/round/Portal.h"
#include "game/round/StageHud.h"
#include "game/round/StageScreens.h"
#include "game/round/StageSpawner.h"
#include "game/round/TiledSprite.h"
#include "game/round/WinZone.h"

namespace game {

void RegisterRoundTypes(engine::TypeRegistry& types) {
    types.Register<GameSceneManager>("GameSceneManager");
    types.Register<StageHud>("StageHud");
    types.Register<StageSpawner>("StageSpawner");
    types.Register<StageScreens>("StageScreens");
    types.Register<Pickup>("Pickup");
    types.Register<Portal>("Portal");
    types.Register<WinZone>("WinZone");
    types.Register<ControlsHint>("ControlsHint");
    types.Register<TiledSprite>("TiledSprite");
    // The second template argument names Menu as the base of both result screens. The components
    // above are registered without one, GameSceneManager included, although it derives from
    // RoundState.
    types.Register<GameOverMenu, Menu>("GameOverMenu");
    types.Register<GameWinMenu, Menu>("GameWinMenu");
}

} // namespace game
