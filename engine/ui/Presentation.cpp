/*
 * Gathers the render, UI and input set-up behind three entry points: one registers component
 * types, one loads shared assets and one creates the systems. The input map is looked up while the
 * systems are being added, so it has to be loaded before then to be found.
 */
#include "engine/ui/Presentation.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/StringTables.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterPresentationTypes(TypeRegistry& types) {
    RegisterRenderTypes(types);
    RegisterUiTypes(types);
}

void LoadPresentationAssets(AssetDatabase& assets) {
    LoadRenderAssets(assets);
    LoadInputMap(assets);
    LoadStringTables(assets);
}

PresentationSystems PresentationSystems::AddTo(World& world, int screenWidth, int screenHeight,
                                               std::optional<FontFace> font) {
    // A world without assets gives the input system a null map.
    const InputMap* map = world.HasAssets() ? world.Assets().Find<InputMap>(InputMap::kAssetName) : nullptr;
    InputSystem& input = world.AddSystem<InputSystem>(map);
    Screen& screen = world.AddSystem<Screen>(screenWidth, screenHeight);
    UiSystem& ui = world.AddSystem<UiSystem>(std::move(font));
    RenderSystem& render = world.AddSystem<RenderSystem>();
    // The result holds references, so it is usable only as long as the world keeps these systems.
    return {input, screen, ui, render};
}

} // namespace engine
