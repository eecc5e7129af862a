/*
 * Declares the function that registers the camera components.
 */
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCameraTypes(engine::TypeRegistry& types);

} // namespace game
