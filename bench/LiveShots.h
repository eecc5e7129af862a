#pragma once

namespace engine {
class World;
}

namespace bench {

// The shots of the world's object pools that are in play now.
int LiveShots(engine::World& world);

} // namespace bench
