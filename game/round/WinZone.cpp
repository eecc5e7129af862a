#include "game/round/WinZone.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/CombatHelpers.h"
#include "game/round/GameSceneManager.h"

namespace game {

void WinZone::OnTriggerBegin(engine::Collider& other) {
    GameSceneManager* scene = GameScene();
    if (scene != nullptr && other.GetObject().Layer() == CombatLayers::Of(GetWorld()).player) {
        scene->StartRoutine(scene->GameWin());
    }
}

} // namespace game
