/*
 * Fetches the one ReplayRequests that the world keeps as a service.
 */
#include "game/persistence/ReplayRequests.h"

#include "engine/core/World.h"

namespace game {

ReplayRequests& ReplayRequests::Of(engine::World& world) {
    return world.Service<ReplayRequests>();
}

} // namespace game
