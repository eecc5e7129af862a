#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the bosses and their laser.
void RegisterBossTypes(engine::TypeRegistry& types);

} // namespace game
