#include "game/round/WinZone.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameServices.h"
#include "game/round/GameSceneManager.h"

namespace game {

void WinZone::OnTriggerBegin(engine::Collider& other) {
    GameSceneManager* scene = StageController(GetWorld());
    const uint16_t player = engine::PhysicsWorld::Of(GetWorld()).LayerMask({"Player"});
    if (scene != nullptr && ((player >> other.GetObject().Layer()) & 1u) != 0) {
        scene->StartRoutine(scene->GameWin());
    }
}

} // namespace game
