/*
 * Places a canvas and walks the objects below it, once to lay them out and once to visit their
 * graphics for drawing. OnEnable registers the canvas with the render and UI systems; PrepareLayer
 * then leads to Layout, and DrawLayer to the graphics. Both walks share the parts cache and stop
 * at a nested canvas, which handles its own subtree. LayerCamera decides between camera and
 * overlay behaviour for placement and for coordinate conversion alike.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProportionFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Works from the top down, because each element is laid out against its parent's finished
// rectangle. An inactive object is skipped with everything below it.
void LayoutChildren(UiPartsCache& cache, const SceneObject& parent, const Rect& parentRect) {
    for (SceneObject* child : parent.GetTransform().Children()) {
        if (!child->IsActiveInHierarchy()) {
            continue;
        }
        const UiParts& parts = cache.Of(*child);
        if (parts.canvas != nullptr) {
            continue; // a canvas below lays itself out
        }
        if (parts.rect != nullptr) {
            // The fitter has to run before Layout, which would otherwise place the element from
            // its unfitted values.
            if (parts.fitter != nullptr) {
                parts.fitter->Fit(*parts.rect, parentRect);
            }
            parts.rect->Layout(parentRect);
            LayoutChildren(cache, *child, parts.rect->LocalRect());
        } else {
            // An object without a RectTransform is passed through: its children are laid out
            // against the rectangle it was given itself.
            LayoutChildren(cache, *child, parentRect);
        }
    }
}

// Visits an object's own graphics before its children's, so children are drawn over their parent
// and later siblings over earlier ones. A disabled graphic is left out, but the children of its
// object are still visited.
void VisitGraphics(UiPartsCache& cache, const SceneObject& object,
                   const std::function<void(Graphic&)>& visit) {
    for (Graphic* graphic : cache.Of(object).graphics) {
        if (graphic->IsEnabled()) {
            visit(*graphic);
        }
    }
    for (SceneObject* child : object.GetTransform().Children()) {
        if (child->IsActiveInHierarchy() && cache.Of(*child).canvas == nullptr) {
            VisitGraphics(cache, *child, visit);
        }
    }
}
} // namespace

void Canvas::DeclareFields(ComponentFields<Canvas>& fields) {
    fields.Field("m_renderMode", &Canvas::m_renderMode)
        .Field("m_worldCamera", &Canvas::m_worldCamera)
        .Field("m_planeDistance", &Canvas::m_planeDistance)
        .Field("m_sortingLayer", &Canvas::m_sortingLayer)
        .Field("m_sortingOrder", &Canvas::m_sortingOrder);
}

Vec2 Canvas::ScreenSize() const {
    const Screen* screen = GetWorld().GetSystem<Screen>();
    return screen != nullptr ? screen->Size() : Vec2{};
}

// Worked out anew on each call, so a changed screen size or UI scale counts at once. Without a
// scaler the result is 1, whatever the UI scale.
float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = m_parts.Of(GetObject()).scaler;
    const UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    return scaler != nullptr ? scaler->ScaleFor(ScreenSize(), ui != nullptr ? ui->UiScale() : 1.0f) : 1.0f;
}

Vec2 Canvas::Size() const {
    // A 1920x1080 screen at scale 2 gives a canvas of 960x540 units.
    return ScreenSize() / ScaleFactor();
}

const Camera* Canvas::LayerCamera() const {
    if (m_renderMode != RenderMode::ScreenSpaceCamera) {
        return nullptr;
    }
    const Camera* camera = m_worldCamera.Get();
    // A missing, inactive or disabled camera yields null, which callers take as overlay mode.
    return camera != nullptr && camera->IsActiveAndEnabled() ? camera : nullptr;
}

void Canvas::Layout() {
    const float scale = ScaleFactor();
    const Vec2 screen = ScreenSize();
    Transform& transform = GetTransform();
    if (const Camera* camera = LayerCamera(); camera != nullptr && camera->PixelsPerUnit() > 0.0f) {
        const Vec3 eye = camera->GetTransform().Position();
        // World units per canvas unit: at scale 2 and 100 pixels per world unit this is 0.02. The
        // check above keeps the divisor from being zero.
        const float unit = scale / camera->PixelsPerUnit();
        transform.SetPosition(Vec3{eye.x, eye.y, eye.z + m_planeDistance});
        transform.SetLocalScale({unit, unit, 1.0f});
    } else {
        // World units are screen pixels here, so the centre of a 1920x1080 screen is (960, 540).
        transform.SetPosition(Vec3{screen.x * 0.5f, screen.y * 0.5f, 0.0f});
        transform.SetLocalScale({scale, scale, 1.0f});
    }
    transform.SetRotation(0.0f);
    const Vec2 size = screen / scale;
    const Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    if (RectTransform* own = m_parts.Of(GetObject()).rect) {
        // With a centred pivot the canvas's own rectangle agrees with the centred one handed to
        // its children.
        own->m_pivot = {0.5f, 0.5f};
        own->SetRect(size);
    }
    LayoutChildren(m_parts, GetObject(), rect);
    m_parts.Sweep();
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    const Camera* camera = LayerCamera();
    return camera != nullptr ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Camera* camera = LayerCamera();
    if (camera == nullptr) {
        return {screen, 0.0f};
    }
    // The depth is the distance from the camera to the canvas plane as Layout last placed it, so
    // the point lands on that plane.
    return camera->ScreenToWorldPoint(
        {screen, GetTransform().Position().z - camera->GetTransform().Position().z});
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&)>& visit) const {
    // VisitGraphics checks only the children for being active, so the canvas's own object is
    // checked here.
    if (GetObject().IsActiveInHierarchy()) {
        VisitGraphics(m_parts, GetObject(), visit);
    }
}

void Canvas::DrawLayer(const DrawContext& context) {
    ForEachGraphic([&](Graphic& graphic) { graphic.DrawGraphic(context); });
}

// Both systems are given this very object, so whatever is added here must be removed in OnDisable.
// A world without one of the systems simply skips it.
void Canvas::OnEnable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->AddScreenLayer(*this);
    }
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->RemoveScreenLayer(*this);
    }
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

} // namespace engine
