#pragma once

#include "engine/core/ObjectId.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Canvas;
class CanvasScaler;
class Graphic;
class ProportionFitter;
class RectTransform;
class SceneObject;

// The UI components of one object that a canvas's layout and drawing ask for every frame.
struct UiParts {
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* rect = nullptr;
    ProportionFitter* fitter = nullptr;
    // In the order they were added.
    std::vector<Graphic*> graphics;
};

// Finds an object's UI parts once and keeps them, so that walking a canvas each frame casts no
// component's type. Components are only ever added to an object, never taken off one by one, so an
// object holding as many components as when its parts were found still has the same ones; an object
// gone and another made at the same address has another id.
class UiPartsCache {
public:
    const UiParts& Of(const SceneObject& object);
    // Forgets the objects not asked for since the last sweep (gone, or no longer under the canvas).
    void Sweep();

private:
    struct Entry {
        ObjectId id;
        size_t componentCount = 0;
        bool asked = false;
        UiParts parts;
    };

    std::unordered_map<const SceneObject*, Entry> m_entries;
};

} // namespace engine
