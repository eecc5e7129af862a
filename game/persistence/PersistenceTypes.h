#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterPersistenceTypes(engine::TypeRegistry& types);

} // namespace game
