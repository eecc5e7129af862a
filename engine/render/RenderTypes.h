#pragma once

namespace engine {

class AssetDatabase;
class TypeRegistry;

// The renderers, cameras and animators that data files may name.
void RegisterRenderTypes(TypeRegistry& types);
// Sorting layers and animator controllers (after the sprites, which animators refer to).
void LoadRenderAssets(AssetDatabase& assets);

} // namespace engine
