/*
 * Binds the name FixedJoystick to its component class in the given registry.
 */
#include "engine/input/InputTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/input/FixedJoystick.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& types) {
    types.Register<FixedJoystick>("FixedJoystick");
}

} // namespace engine
