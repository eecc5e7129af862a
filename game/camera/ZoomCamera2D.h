#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Declarations.h"
#include "engine/render/Camera.h"

#include <array>
#include <vector>

namespace game {

// The stage camera: every frame it eases toward the player, keeping the player within a small window,
// and eases its orthographic size toward the size of the zoom mode, corrected for the screen's
// proportions so that tall and wide screens show the same width of the arena. It can also centre on
// any object and shake its whole hierarchy. When the scene gives the arena's bounds, the view never
// leaves them, so nothing past the arena's edge shows on any window shape: the size stops at the
// largest view that fits inside the arena (a window much taller than 9:16, or nearly square, would
// otherwise show more than the arena's height), and the centre is held back so that no edge of the
// view passes the arena's edge. Other components reach their world's live camera as
// ZoomCamera2D::Of(world).Instance.
class ZoomCamera2D : public engine::Component {
public:
    enum class ZoomMode : int32_t { Normal, Wide, ZoomIn, ObjectZoom, ObjectZoomWide };
    enum class TargetCameraType : int32_t { Normal, NearTarget };

    static constexpr float kNormalSize = 2.7f;
    static constexpr float kZoomInSize = 2.2f;
    static constexpr float kObjectZoomSize = 1.8f;

    ZoomMode zoommode = ZoomMode::Normal;
    TargetCameraType targetcameratype = TargetCameraType::Normal;
    engine::Ref<engine::SceneObject> ZoomTargerObj;
    engine::Vec3 target1;
    engine::Ref<engine::SceneObject> PlayerBase;
    engine::Vec3 target2;
    float OutRangeTargetDis = 0.0f;
    float CameraMoveSpeed = 0.0f;
    float MaxZoomSize = 3.5f;
    // Multiplies every goal size (and the speed the size eases at). The mode sizes (2.7, 2.2, 1.8,
    // MaxZoomSize) suit a world whose characters are about a third of a unit tall; ours are drawn a
    // unit tall (16-pixel sprites at 16 pixels a unit), so the stage cameras set 3 to show as much of
    // the arena, in characters, as those sizes mean to: Normal at 16:9 settles at 2.7 x 0.75 x 3 =
    // 6.075 rather than 2.025, Wide at 7.875 rather than 2.625. At 1 the view would hold only a few
    // characters' height of the arena.
    float m_worldScale = 1.0f;
    // The arena's lower-left and upper-right corners, which the view stays inside; an empty rectangle
    // (the default) leaves the view free.
    engine::Vec2 m_boundsBottomLeft;
    engine::Vec2 m_boundsTopRight;
    std::vector<engine::Ref<engine::SceneObject>> CameraTarget;
    std::vector<engine::Vec3> CenterList;
    engine::Ref<engine::SceneObject> CameraRoot;
    engine::Ref<engine::Camera> _camera;
    int32_t ShakeCount = 0;

    // A world's slot for its live stage camera.
    struct Slot {
        // None while there is none.
        engine::Ref<ZoomCamera2D> Instance;
    };

    static Slot& Of(engine::World& world);

    static void DeclareFields(engine::ComponentFields<ZoomCamera2D>& fields);
    // QuickLook (an object), ObjectZoomIn (an object, a bool) and CameraShake (a whole number, a
    // number), for calls in scene data such as buttons; animation events, which name no objects, can
    // call CameraShake.
    static void DeclareActions(engine::ComponentActions<ZoomCamera2D>& actions);

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Jumps to the object's x and y; the follow eases back from there.
    void QuickLook(engine::SceneObject& obj);
    void ObjectZoomIn(engine::SceneObject& SetTargetObj, bool QuickZoom);
    // Shakes the camera's hierarchy count times by size, decaying; nothing for a count of 0 or a size
    // below 0.01. At most three shakes run at once.
    void CameraShake(int32_t count, float size);

    void UpdateCameraPosition();
    void UpdateOrthographicSize();
    void ObjectZoomUpdate();
    void AspectFixed(float SetTargetOrthgraphicSize, bool SetQuick);
    engine::Routine CameraShakeCoroutine(int32_t count, float size);
    // Shrinks the view to the arena and moves the camera back inside the arena's bounds, for the
    // screen's shape.
    void KeepInsideBounds();
    // The largest orthographic size whose view fits inside the arena's bounds on this screen
    // (unbounded without bounds).
    float LargestSizeInsideBounds() const;

private:
    bool HasBounds() const;

    bool m_duplicate = false;
};

} // namespace game

template <> struct engine::EnumNames<game::ZoomCamera2D::ZoomMode> {
    static constexpr std::array<const char*, 5> kNames{"Normal", "Wide", "ZoomIn", "ObjectZoom",
                                                       "ObjectZoomWide"};
};
template <> struct engine::EnumNames<game::ZoomCamera2D::TargetCameraType> {
    static constexpr std::array<const char*, 2> kNames{"Normal", "NearTarget"};
};
