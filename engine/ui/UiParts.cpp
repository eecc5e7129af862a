/*
 * Caches the UI components of each object by its address, and rebuilds an entry when the object's
 * id or component count differs. Of marks an entry as asked for; Sweep drops the unmarked ones and
 * clears the marks for the next round.
 */
#include "engine/ui/UiParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProportionFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// The first component of a type wins; later ones are ignored.
template <class T> void Take(Component* component, T*& slot) {
    if (slot == nullptr) {
        slot = dynamic_cast<T*>(component);
    }
}
} // namespace

// The reference stays good while other objects are added to the map, but not past a Sweep that
// erases this entry.
const UiParts& UiPartsCache::Of(const SceneObject& object) {
    Entry& entry = m_entries[&object];
    entry.asked = true;
    const auto components = object.Components();
    if (entry.id == object.Id() && entry.componentCount == components.size()) {
        return entry.parts;
    }
    entry.id = object.Id();
    entry.componentCount = components.size();
    // Take fills only null slots, so pointers left from an earlier build would otherwise survive.
    entry.parts = {};
    UiParts& parts = entry.parts;
    for (Component* component : components) {
        Take(component, parts.canvas);
        Take(component, parts.scaler);
        Take(component, parts.rect);
        Take(component, parts.fitter);
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            parts.graphics.push_back(graphic);
        }
    }
    return parts;
}

void UiPartsCache::Sweep() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.asked) {
            it->second.asked = false;
            ++it;
        } else {
            it = m_entries.erase(it);
        }
    }
}

} // namespace engine
