#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/render/FontLocator.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class Selectable;
class TextRenderer;

// The UI's part of the frame: right after input it lays out every canvas and lets the current event
// system's input module turn the input into UI events, so handlers run before the frame's per-frame
// steps. Canvases, event systems and selectables add themselves while they are active. It owns the
// text renderer all texts draw with.
class UiSystem final : public WorldSystem {
public:
    explicit UiSystem(std::optional<FontFace> font);
    ~UiSystem() override;

    void BeginFrame(World& world) override;

    TextRenderer& Text() { return *m_text; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    void AddEventSystem(EventSystem& events);
    void RemoveEventSystem(EventSystem& events);
    EventSystem* CurrentEventSystem() const {
        return m_eventSystems.empty() ? nullptr : m_eventSystems.front();
    }
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    const std::vector<Selectable*>& Selectables() const { return m_selectables; }

    void LayoutAll();

    // The player's UI scale: every canvas's own scale is multiplied by it (1 leaves them as they are).
    float UiScale() const { return m_uiScale; }
    void SetUiScale(float scale) { m_uiScale = scale; }

private:
    std::unique_ptr<TextRenderer> m_text;
    std::vector<Canvas*> m_canvases;
    std::vector<EventSystem*> m_eventSystems;
    std::vector<Selectable*> m_selectables;
    float m_uiScale = 1.0f;
};

} // namespace engine
