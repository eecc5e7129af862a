#pragma once

#include "engine/core/SlotTable.h"

namespace engine {

class Collider;

// Names a collider in its physics world's table. Box2D's fixture user data holds it encoded, so a
// contact that outlives its collider resolves to none.
using ColliderHandle = Handle<Collider>;

} // namespace engine
