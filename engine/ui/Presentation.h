#pragma once

#include "engine/render/FontLocator.h"

#include <optional>

namespace engine {

class AssetDatabase;
class InputSystem;
class RenderSystem;
class Screen;
class TypeRegistry;
class UiSystem;
class World;

// Everything the player sees and touches, wired into a world in one place so that the game and its
// tests build it the same way: rendering, the UI toolkit and input.

// The renderer, UI and input components that data files may name.
void RegisterPresentationTypes(TypeRegistry& types);
// Sorting layers, animators, the input map (after the sprite atlases, which animators refer to) and
// the string tables.
void LoadPresentationAssets(AssetDatabase& assets);

struct PresentationSystems {
    InputSystem& input;
    Screen& screen;
    UiSystem& ui;
    RenderSystem& render;

    // Adds the systems in frame order: input first, so that the UI's events see this frame's input.
    // The input map comes from the world's assets when it has them.
    static PresentationSystems AddTo(World& world, int screenWidth, int screenHeight,
                                     std::optional<FontFace> font);
};

} // namespace engine
