/*
 * Makes render components available by name to data files and loads the assets they refer to.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// Each string is the type name that data files use, so renaming one here breaks the files that
// mention it.
void RegisterRenderTypes(TypeRegistry& types) {
    types.Register<Camera>("Camera");
    types.Register<PixelPerfectCamera>("PixelPerfectCamera");
    types.Register<SpriteRenderer>("SpriteRenderer");
    types.Register<SpriteMask>("SpriteMask");
    types.Register<LineRenderer>("LineRenderer");
    types.Register<ParticleSystem>("ParticleSystem");
    types.Register<Animator>("Animator");
}

void LoadRenderAssets(AssetDatabase& assets) {
    // The table has to be in the database before renderer data is decoded, because
    // FieldCodec<SortingLayer> otherwise knows just "Default".
    LoadSortingLayers(assets);
    LoadAnimatorControllers(assets);
}

} // namespace engine
