#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/render/LayerMask.h"

#include <array>

namespace engine {

// An orthographic camera looking down the z axis at the 2D world from its object's position. It
// shows m_orthographicSize world units above and below its centre over the whole screen; cameras draw
// in increasing m_depth, each one the layers of its culling mask. Screen points are pixels from the
// bottom-left corner of the screen.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, DepthOnly };

    float m_orthographicSize = 5.0f;
    float m_depth = 0.0f;
    ClearFlags m_clearFlags = ClearFlags::SolidColor;
    Color m_backgroundColor{0.07f, 0.05f, 0.12f, 1.0f};
    LayerMask m_cullingMask;

    static void DeclareFields(ComponentFields<Camera>& fields);

    // The scene's main camera: the active camera tagged "MainCamera", otherwise the active camera drawn
    // first; none when there is no active camera.
    static Camera* Main(World& world);

    Vec2 ScreenSize() const;
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // x and y in screen pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // z of the screen point is the distance in front of the camera, as in WorldToScreenPoint.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // The world rectangle the camera shows.
    Rect ViewRect() const;

    void OnEnable() override;
    void OnDisable() override;
};

template <> struct EnumNames<Camera::ClearFlags> {
    static constexpr std::array<const char*, 2> kNames{"SolidColor", "DepthOnly"};
};

} // namespace engine
