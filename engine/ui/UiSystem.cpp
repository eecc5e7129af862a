/*
 * Keeps the lists of registered canvases, event systems and selectables, and runs the UI's step at
 * the start of a frame. Layout comes first, then the current event system's input module handles
 * the input, so it works on this frame's layout. The lists hold plain pointers without owning
 * them, so whatever is added must be removed before it is destroyed.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>

namespace engine {

namespace {
// Adding twice keeps one entry at its first position. That order matters for event systems, as the
// front one is current; when it is removed, the next takes over.
template <class T> void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}
} // namespace

UiSystem::UiSystem(std::optional<FontFace> font) : m_text(std::make_unique<TextRenderer>(std::move(font))) {}

// Defined here because destroying the unique_ptr needs the complete TextRenderer, which the header
// only declares.
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas& canvas) {
    AddOnce(m_canvases, canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
}
void UiSystem::AddEventSystem(EventSystem& events) {
    AddOnce(m_eventSystems, events);
}
void UiSystem::RemoveEventSystem(EventSystem& events) {
    std::erase(m_eventSystems, &events);
}
void UiSystem::AddSelectable(Selectable& selectable) {
    AddOnce(m_selectables, selectable);
}
void UiSystem::RemoveSelectable(Selectable& selectable) {
    std::erase(m_selectables, &selectable);
}

void UiSystem::LayoutAll() {
    // Loops over a copy, since a canvas added or removed during Layout would invalidate iterators
    // into m_canvases.
    for (Canvas* canvas : std::vector(m_canvases)) {
        canvas->Layout();
    }
}

void UiSystem::BeginFrame(World& world) {
    m_text->EndFrame();
    LayoutAll();
    EventSystem* events = CurrentEventSystem();
    const InputSystem* input = world.GetSystem<InputSystem>();
    if (events == nullptr || input == nullptr) {
        return;
    }
    if (auto* module = events->GetComponent<StandaloneInputModule>();
        module != nullptr && module->IsActiveAndEnabled()) {
        module->Process(*events, *input, world.GetTime().RealTime());
    }
}

} // namespace engine
