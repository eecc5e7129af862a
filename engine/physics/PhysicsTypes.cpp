/*
 * Enters Rigidbody2D and the four collider shapes in the given registry, each under a string that
 * matches its class name, in one call.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& types) {
    types.Register<Rigidbody2D>("Rigidbody2D");
    types.Register<BoxCollider>("BoxCollider");
    types.Register<CircleCollider>("CircleCollider");
    types.Register<PolygonCollider>("PolygonCollider");
    types.Register<EdgeCollider>("EdgeCollider");
}

} // namespace engine
