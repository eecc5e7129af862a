#pragma once

namespace engine {

class TypeRegistry;

// Registers the physics components: Rigidbody2D and the collider shapes.
void RegisterPhysicsTypes(TypeRegistry& types);

} // namespace engine
