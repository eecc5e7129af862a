#include "engine/input/InputTypes.h"

#include "engine/input/FixedJoystick.h"
#include "engine/ui/ComponentActions.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& types) {
    RegisterComponent<FixedJoystick>(types, "FixedJoystick");
}

} // namespace engine
