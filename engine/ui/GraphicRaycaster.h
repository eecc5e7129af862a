#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

struct RaycastResult {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Lets pointer events reach a canvas: finds the graphics under a screen point that accept pointer
// events (m_raycastTarget), the topmost first. A canvas without one is seen but never hit.
class GraphicRaycaster : public Component {
public:
    void Raycast(Vec2 screen, std::vector<RaycastResult>& results) const;
};

} // namespace engine
