/*
 * Turns pointer presses into the isFire flag, which Player polls each frame, and shows the
 * crosshair to match.
 */
#include "game/player/ButtonListener.h"

#include "engine/core/SceneObject.h"
#include "game/core/GameServices.h"
#include "game/core/RoundState.h"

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

// Without a stage or a crosshair nothing is shown, but isFire still changes.
void ButtonListener::ShowCrosshair(bool shown) const {
    if (const RoundState* round = GameScene(GetWorld())) {
        if (engine::SceneObject* crosshair = round->Crosshair()) {
            crosshair->SetActive(shown);
        }
    }
}

} // namespace game
