#include "engine/EngineTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) { types.Register<AudioSource>("AudioSource"); }

void AddEngineAssetLoaders(AssetDatabase& assets) {
    assets.AddLoader(LoadSpriteAtlases);
    assets.AddLoader(LoadAudioClips);
}

} // namespace engine
