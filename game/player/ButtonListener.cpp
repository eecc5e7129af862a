#include "game/player/ButtonListener.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameServices.h"
#include "game/round/GameSceneManager.h"

namespace game {

void ButtonListener::Start() {
    ShowCrosshair(false);
}

void ButtonListener::OnPointerDown(engine::PointerEventData&) {
    ShowCrosshair(true);
    isFire = true;
}

void ButtonListener::OnPointerUp(engine::PointerEventData&) {
    isFire = false;
    ShowCrosshair(false);
}

void ButtonListener::ShowCrosshair(bool shown) const {
    if (GameSceneManager* scene = GameScene(GetWorld())) {
        if (engine::SceneObject* crosshair = scene->m_crosshair.Get()) {
            crosshair->SetActive(shown);
        }
    }
}

} // namespace game
