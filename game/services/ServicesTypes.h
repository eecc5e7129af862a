#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The consent scene, the start-up hand-over, the store login and the screens of the store services.
void RegisterServicesTypes(engine::TypeRegistry& types);

} // namespace game
