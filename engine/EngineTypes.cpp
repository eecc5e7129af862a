/*
 * Gathers the engine's component types and asset loaders behind two calls, so that a program can
 * fill a registry and a database without knowing each engine module.
 */
#include "engine/EngineTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Presentation.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    types.Register<AudioSource>("AudioSource");
    RegisterPhysicsTypes(types);
    RegisterNavigationTypes(types);
    RegisterPresentationTypes(types);
}

void AddEngineAssetLoaders(AssetDatabase& assets) {
    // The loaders are passed as functions, not called here.
    assets.AddLoader(LoadSpriteAtlases);
    assets.AddLoader(LoadPresentationAssets);
    assets.AddLoader(LoadAudioClips);
}

} // namespace engine
