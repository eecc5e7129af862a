/*
 * Maps between world units and screen pixels for an orthographic camera, and registers the camera
 * with the render system while it is enabled. The conversions share one scale, taken from the
 * screen's height and the orthographic size, so both axes scale alike.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::DeclareFields(ComponentFields<Camera>& fields) {
    fields.Field("m_orthographicSize", &Camera::m_orthographicSize)
        .Field("m_depth", &Camera::m_depth)
        .Field("m_clearFlags", &Camera::m_clearFlags)
        .Field("m_backgroundColor", &Camera::m_backgroundColor)
        .Field("m_cullingMask", &Camera::m_cullingMask);
}

Camera* Camera::Main(World& world) {
    RenderSystem* render = world.GetSystem<RenderSystem>();
    return render != nullptr ? render->MainCamera() : nullptr;
}

// Without a Screen the size is zero, which Aspect and ScreenToWorldPoint guard against before
// dividing.
Vec2 Camera::ScreenSize() const {
    const Screen* screen = GetWorld().GetSystem<Screen>();
    return screen != nullptr ? screen->Size() : Vec2{};
}

float Camera::Aspect() const {
    const Vec2 size = ScreenSize();
    return size.y > 0.0f ? size.x / size.y : 1.0f;
}

// The orthographic size is half the view's height: at size 5 on a screen 720 pixels high, 10 units
// fill it, giving 72 pixels per unit.
float Camera::PixelsPerUnit() const {
    return m_orthographicSize > 0.0f ? ScreenSize().y / (2.0f * m_orthographicSize) : 0.0f;
}

// The camera's position lands at the screen's centre, and z becomes the distance from the camera.
// At 72 pixels per unit on 1280 by 720, a point 2 units to the right has x = 2 * 72 + 640 = 784.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = GetTransform().Position();
    const Vec2 size = ScreenSize();
    const float ppu = PixelsPerUnit();
    return {(world.x - eye.x) * ppu + size.x * 0.5f, (world.y - eye.y) * ppu + size.y * 0.5f,
            world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = GetTransform().Position();
    const Vec2 size = ScreenSize();
    const float ppu = PixelsPerUnit();
    // With no scale there is nothing to divide by, so each screen point maps to the camera's own x
    // and y.
    if (ppu <= 0.0f) {
        return {eye.x, eye.y, eye.z + screen.z};
    }
    return {eye.x + (screen.x - size.x * 0.5f) / ppu, eye.y + (screen.y - size.y * 0.5f) / ppu,
            eye.z + screen.z};
}

Rect Camera::ViewRect() const {
    const Vec3 eye = GetTransform().Position();
    const float height = 2.0f * m_orthographicSize;
    const float width = height * Aspect();
    return {eye.x - width * 0.5f, eye.y - height * 0.5f, width, height};
}

void Camera::OnEnable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->AddCamera(*this);
    }
}

void Camera::OnDisable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->RemoveCamera(*this);
    }
}

// Without a camera the position is taken as screen pixels already, and its z is dropped.
Vec2 DrawContext::WorldToDevice(Vec3 world) const {
    if (camera == nullptr) {
        return ScreenToDevice(world.XY());
    }
    return ScreenToDevice(camera->WorldToScreenPoint(world).XY());
}

std::array<Vec2, 4> DrawContext::WorldToDevice(const std::array<Vec3, 4>& corners) const {
    return {WorldToDevice(corners[0]), WorldToDevice(corners[1]), WorldToDevice(corners[2]),
            WorldToDevice(corners[3])};
}

} // namespace engine
