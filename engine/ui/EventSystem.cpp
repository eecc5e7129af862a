/*
 * Keeps one selected object for the UI and finds which graphics lie under a screen point. An event
 * system joins the world's UiSystem while it is enabled, and Current asks that same system which
 * one is in charge. The initial selection in Start takes the same path as later ones, so handlers
 * are told of it too. Hit tests gather from the canvases' ray casters, front canvas first, and the
 * pointer check only asks whether that list is empty.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <tuple>

namespace engine {

void EventSystem::DeclareFields(ComponentFields<EventSystem>& fields) {
    fields.Field("m_firstSelected", &EventSystem::m_firstSelected)
        .Field("m_sendNavigationEvents", &EventSystem::m_sendNavigationEvents);
}

EventSystem* EventSystem::Current(World& world) {
    UiSystem* ui = world.GetSystem<UiSystem>();
    return ui != nullptr ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* selected) {
    if (m_selecting) {
        // A select or deselect handler asked for another selection; the first one stands.
        Log::Error("A selection was asked for while one was being made; it is ignored");
        return;
    }
    if (selected == m_selected.Get()) {
        return;
    }
    m_selecting = true;
    BaseEventData data{this};
    SceneObject* previous = m_selected.Get();
    // Stored before the handlers run, so a handler that reads the selection already sees the new
    // object. Execute skips a null object, which covers selecting from nothing and clearing.
    m_selected = selected;
    ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> results;
    UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    if (ui == nullptr) {
        return results;
    }
    std::vector<Canvas*> canvases = ui->Canvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->LayerCamera() == nullptr;
        const bool bOverlay = b->LayerCamera() == nullptr;
        const float aDepth = aOverlay ? 0.0f : a->LayerCamera()->m_depth;
        const float bDepth = bOverlay ? 0.0f : b->LayerCamera()->m_depth;
        // Tuples sort ascending, so values are negated to put higher ones first: an overlay, a
        // camera canvas at depth 1 and one at depth 0 come out in that order, whatever their
        // sorting orders. Canvases equal in all four keep UiSystem's order.
        return std::tuple(!aOverlay, -aDepth, -a->SortingLayerIndex(), -a->SortingOrder()) <
               std::tuple(!bOverlay, -bDepth, -b->SortingLayerIndex(), -b->SortingOrder());
    });
    for (Canvas* canvas : canvases) {
        if (const auto* raycaster = canvas->GetComponent<GraphicRaycaster>()) {
            raycaster->Raycast(screen, results);
        }
    }
    return results;
}

bool EventSystem::IsPointerOverGameObject() const {
    const InputSystem* input = GetWorld().GetSystem<InputSystem>();
    return input != nullptr && !RaycastAll(input->MousePosition()).empty();
}

void EventSystem::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->AddEventSystem(*this);
    }
}

void EventSystem::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->RemoveEventSystem(*this);
    }
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (m_firstSelected && !m_selected) {
        SetSelectedGameObject(m_firstSelected.Get());
    }
}

} // namespace engine
