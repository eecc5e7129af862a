#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the round flow's components (the stage controller, the box, portals, the win zone, the
// arena's tiled art) and the stage's result screens and HUD widgets. The result screens derive from
// Menu, so this comes after the UI's own types.
void RegisterRoundTypes(engine::TypeRegistry& types);

} // namespace game
