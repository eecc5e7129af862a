#include "game/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ui/Brand.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Menu.h"

namespace game {

void RegisterUiTypes(engine::TypeRegistry& types) {
    types.Register<Menu>("Menu");
    types.Register<MainMenu, Menu>("MainMenu");
    types.Register<LoadingScreen>("LoadingScreen");
    types.Register<Brand>("Brand");
}

} // namespace game
