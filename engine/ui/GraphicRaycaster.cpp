/*
 * Appends the graphics of its own object's canvas that a screen point hits, topmost first, behind
 * whatever the caller's list already holds. They are gathered separately first, so that only this
 * canvas's hits are reversed.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void GraphicRaycaster::Raycast(Vec2 screen, std::vector<RaycastResult>& results) const {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    std::vector<RaycastResult> hits;
    canvas->ForEachGraphic([&](Graphic& graphic) {
        if (graphic.RaycastHit(screen)) {
            hits.push_back({&graphic.GetObject(), &graphic, canvas});
        }
    });
    // Drawn last is on top.
    results.insert(results.end(), hits.rbegin(), hits.rend());
}

} // namespace engine
