/*
 * Publishes WinZoneReached on the world's channel when a collider whose object lies on the
 * "Player" layer begins to touch the zone; other layers are ignored.
 */
#include "game/round/WinZone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/RunEvents.h"

namespace game {

void WinZone::OnTriggerBegin(engine::Collider& other) {
    const uint16_t player = engine::PhysicsWorld::Of(GetWorld()).LayerMask({"Player"});
    if (((player >> other.GetObject().Layer()) & 1u) != 0) {
        GetWorld().Channel().Publish(WinZoneReached{});
    }
}

} // namespace game
