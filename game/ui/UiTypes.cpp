#include "game/ui/UiTypes.h"

#include "engine/ui/ComponentActions.h"
#include "game/ui/Brand.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Menu.h"
#include "game/ui/PageOnMove.h"
#include "game/ui/PlayMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/VersionDisplay.h"
#include "game/ui/WeaponsMenu.h"

namespace game {

void RegisterUiTypes(engine::TypeRegistry& types) {
    engine::RegisterComponent<Menu>(types, "Menu");
    engine::RegisterComponent<MainMenu, Menu>(types, "MainMenu");
    engine::RegisterComponent<PlayMenu, Menu>(types, "PlayMenu");
    engine::RegisterComponent<WeaponsMenu, Menu>(types, "WeaponsMenu");
    engine::RegisterComponent<SettingsMenu, Menu>(types, "SettingsMenu");
    engine::RegisterComponent<PageOnMove>(types, "PageOnMove");
    engine::RegisterComponent<VersionDisplay>(types, "VersionDisplay");
    engine::RegisterComponent<LoadingScreen>(types, "LoadingScreen");
    engine::RegisterComponent<Brand>(types, "Brand");
}

} // namespace game
