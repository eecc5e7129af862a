/*
 * Copies the assist speed into the world's clock every frame, so no change notice is needed;
 * OnDestroy must restore 1.0, because the clock outlives this component.
 */
#include "game/player/AssistGameSpeed.h"

#include "engine/core/World.h"
#include "game/persistence/GameSettings.h"

namespace game {

void AssistGameSpeed::OnEnable() {
    Apply();
}

void AssistGameSpeed::Update() {
    Apply();
}

void AssistGameSpeed::OnDestroy() {
    GetWorld().GetTime().SetGameSpeed(1.0f);
}

void AssistGameSpeed::Apply() {
    GetWorld().GetTime().SetGameSpeed(GameSettings::Of(GetWorld()).m_assistGameSpeed);
}

} // namespace game
