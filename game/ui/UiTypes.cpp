#include "game/ui/UiTypes.h"

#include "engine/ui/ComponentActions.h"
#include "game/ui/Brand.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Menu.h"

namespace game {

void RegisterUiTypes(engine::TypeRegistry& types) {
    engine::RegisterComponent<Menu>(types, "Menu");
    engine::RegisterComponent<MainMenu, Menu>(types, "MainMenu");
    engine::RegisterComponent<LoadingScreen>(types, "LoadingScreen");
    engine::RegisterComponent<Brand>(types, "Brand");
}

} // namespace game
