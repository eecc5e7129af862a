#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The front end's menus, loading screen and brand hand-over.
void RegisterUiTypes(engine::TypeRegistry& types);

} // namespace game
