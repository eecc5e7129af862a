#include "game/ui/Brand.h"

#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace game {

void Brand::DeclareActions(engine::ComponentActions<Brand>& actions) {
    actions.Action("NextScene", &Brand::NextScene);
}

void Brand::NextScene() {
    engine::SceneManager::Of(GetWorld()).LoadSceneAsync(kNextScene);
}

} // namespace game
