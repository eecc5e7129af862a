#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/UiParts.h"

#include <array>
#include <functional>

namespace engine {

class Graphic;
class RectTransform;
class SceneObject;

// The root of a UI: lays out the RectTransforms below it over the whole screen and draws their
// graphics in hierarchy order. An overlay canvas is drawn over everything, its world units being
// screen pixels; a camera canvas is placed m_planeDistance in front of its camera, filling its view,
// and sorted among that camera's renderers (the HUD). Without a usable camera it acts as an overlay.
// A CanvasScaler on the same object sets how many screen pixels a canvas unit covers.
class Canvas : public Component, public ScreenLayer {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 10.0f;
    SortingLayer m_sortingLayer;
    int32_t m_sortingOrder = 0;

    static void DeclareFields(ComponentFields<Canvas>& fields);

    float ScaleFactor() const;
    // The canvas's size in its own units.
    Vec2 Size() const;
    // Places the canvas and lays out every element below it.
    void Layout();
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Every active graphic below the canvas, in drawing order.
    void ForEachGraphic(const std::function<void(Graphic&)>& visit) const;

    const Camera* LayerCamera() const override;
    int SortingLayerIndex() const override { return m_sortingLayer.index; }
    int SortingOrder() const override { return m_sortingOrder; }
    float LayerDistance() const override { return m_planeDistance; }
    void PrepareLayer() override { Layout(); }
    void DrawLayer(const DrawContext& context) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 ScreenSize() const;

    // The UI parts of the objects below, found once rather than cast for every frame.
    mutable UiPartsCache m_parts;
};

template <> struct EnumNames<Canvas::RenderMode> {
    static constexpr std::array<const char*, 2> kNames{"ScreenSpaceOverlay", "ScreenSpaceCamera"};
};

} // namespace engine
