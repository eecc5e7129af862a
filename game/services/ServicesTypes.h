#pragma once

namespace engine {
class AssetDatabase;
class TypeRegistry;
} // namespace engine

namespace game {

// The consent scene, the start-up hand-over, the store login and the screens of the store services.
void RegisterServicesTypes(engine::TypeRegistry& types);
// The load check that the sign-in screen's template exists and holds a SignInScreen.
void RegisterServicesTables(engine::AssetDatabase& assets);

} // namespace game
