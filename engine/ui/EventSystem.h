#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/GraphicRaycaster.h"

#include <vector>

namespace engine {

class World;

// The UI's focus: which object is selected (keyboard and gamepad input goes to it) and whether
// navigation events (moves, submit, cancel) are sent at all. Its StandaloneInputModule turns input
// into UI events once a frame. The first active event system of the world is the current one.
class EventSystem : public Component {
public:
    Ref<SceneObject> m_firstSelected;
    bool m_sendNavigationEvents = true;

    static void DeclareFields(ComponentFields<EventSystem>& fields);

    // The world's current event system, or none.
    static EventSystem* Current(World& world);

    // The selected object; none when nothing is selected or it was destroyed.
    SceneObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the old selection and selects the new one (none clears it), telling both.
    void SetSelectedGameObject(SceneObject* selected);

    // Every UI element under a screen point that takes pointer events, topmost first, over all
    // canvases with a graphic ray caster (overlays before camera canvases, higher sorting first).
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // Whether the mouse is over a UI element that takes pointer events.
    bool IsPointerOverGameObject() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Ref<SceneObject> m_selected;
    bool m_selecting = false;
};

} // namespace engine
