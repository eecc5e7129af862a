#include "engine/render/RenderTypes.h"

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelPerfectCamera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ComponentActions.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    RegisterComponent<Camera>(types, "Camera");
    RegisterComponent<PixelPerfectCamera>(types, "PixelPerfectCamera");
    RegisterComponent<SpriteRenderer>(types, "SpriteRenderer");
    RegisterComponent<SpriteMask>(types, "SpriteMask");
    RegisterComponent<LineRenderer>(types, "LineRenderer");
    RegisterComponent<ParticleSystem>(types, "ParticleSystem");
    RegisterComponent<Animator>(types, "Animator");
}

void LoadRenderAssets(AssetDatabase& assets) {
    LoadSortingLayers(assets);
    LoadAnimatorControllers(assets);
}

} // namespace engine
