/*
 * Enters the game's user-interface component types in the engine's type registry, each under a
 * string that matches its class name. One function does the work: it takes the registry by
 * reference and fills it, keeping nothing itself. Several types are entered with Menu as their
 * base, the others without one.
 */
#include "game/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ui/AssistHint.h"
#include "game/ui/AssistMenu.h"
#include "game/ui/Brand.h"
#include "game/ui/ControlsMenu.h"
#include "game/ui/ControlsRow.h"
#include "game/ui/HealthBar.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Menu.h"
#include "game/ui/NewWeaponLabel.h"
#include "game/ui/PadLayoutText.h"
#include "game/ui/PageOnMove.h"
#include "game/ui/PlayMenu.h"
#include "game/ui/ReplayButton.h"
#include "game/ui/ReplayNotice.h"
#include "game/ui/ReplaysMenu.h"
#include "game/ui/ScreenshotTaker.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/SliderValueLabel.h"
#include "game/ui/VersionDisplay.h"
#include "game/ui/WeaponsMenu.h"

namespace game {

void RegisterUiTypes(engine::TypeRegistry& types) {
    // Menu goes in ahead of the types that name it as their base, so the base is already
    // registered when they refer to it. Keep it first when adding to the list.
    types.Register<Menu>("Menu");
    types.Register<MainMenu, Menu>("MainMenu");
    types.Register<PlayMenu, Menu>("PlayMenu");
    types.Register<WeaponsMenu, Menu>("WeaponsMenu");
    types.Register<SettingsMenu, Menu>("SettingsMenu");
    types.Register<ControlsMenu, Menu>("ControlsMenu");
    types.Register<AssistMenu, Menu>("AssistMenu");
    // No base is named here, so the registry is not told of a link to Menu.
    types.Register<AssistHint>("AssistHint");
    types.Register<ControlsRow>("ControlsRow");
    types.Register<ReplaysMenu, Menu>("ReplaysMenu");
    types.Register<ReplayButton>("ReplayButton");
    types.Register<ReplayNotice>("ReplayNotice");
    types.Register<PageOnMove>("PageOnMove");
    types.Register<SliderValueLabel>("SliderValueLabel");
    types.Register<PadLayoutText>("PadLayoutText");
    types.Register<VersionDisplay>("VersionDisplay");
    types.Register<ScreenshotTaker>("ScreenshotTaker");
    types.Register<LoadingScreen>("LoadingScreen");
    types.Register<Brand>("Brand");
    types.Register<HealthBar>("HealthBar");
    types.Register<NewWeaponLabel>("NewWeaponLabel");
}

} // namespace game
