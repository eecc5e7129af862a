/*
 * Moves and sizes a 2D camera so that it follows the player or closes in on a chosen object.
 * Update selects by zoommode: the follow modes run UpdateCameraPosition and then
 * UpdateOrthographicSize, the object modes run ObjectZoomUpdate. Both paths set the size through
 * AspectFixed, which adapts it to the window's shape. LateUpdate then clamps the view to the arena
 * bounds, after movement and shakes. One instance per world is live, and a duplicate does nothing
 * in its updates.
 */
#include "game/camera/ZoomCamera2D.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "game/core/GameServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// How far the follow goal may lie from the player on each axis, in world units.
constexpr float kWindow = 0.7f;
constexpr float kDepth = -10.0f;
constexpr float kFollowSpeed = 3.0f;
constexpr float kSizeSpeed = 2.5f;
constexpr float kObjectZoomSpeed = 9.0f;
constexpr double kShakeStep = 0.03;
constexpr int32_t kMaxShakes = 3;

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target when it is within reach prevents overshoot and jitter around
    // it. From 5 towards 3 with a step of 0.5 the result is 4.5.
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + std::copysign(maxDelta, target - current);
}

engine::Vec3 MoveTowards(engine::Vec3 current, engine::Vec3 target, float maxDistance) {
    const engine::Vec3 delta = target - current;
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    // Scaling the whole delta keeps the path straight: a delta of (3, 4, 0) has length 5, so a
    // step of 1 moves by (0.6, 0.8, 0).
    return current + delta * (maxDistance / distance);
}

// Depth is left out, since the camera stands at a different z from what it follows.
float Distance2D(engine::Vec3 a, engine::Vec3 b) {
    return engine::Vec2::Distance(a.XY(), b.XY());
}

engine::SceneObject& RootOf(engine::SceneObject& object) {
    engine::SceneObject* root = &object;
    while (engine::Transform* parent = root->GetTransform().Parent()) {
        root = &parent->GetObject();
    }
    return *root;
}
} // namespace

ZoomCamera2D::Slot& ZoomCamera2D::Of(engine::World& world) {
    return world.Service<Slot>();
}

void ZoomCamera2D::DeclareFields(engine::ComponentFields<ZoomCamera2D>& fields) {
    fields.Field("zoommode", &ZoomCamera2D::zoommode)
        .Field("targetcameratype", &ZoomCamera2D::targetcameratype)
        .Field("ZoomTargerObj", &ZoomCamera2D::ZoomTargerObj)
        .Field("PlayerBase", &ZoomCamera2D::PlayerBase)
        .Field("CameraMoveSpeed", &ZoomCamera2D::CameraMoveSpeed)
        .Field("MaxZoomSize", &ZoomCamera2D::MaxZoomSize)
        .Field("m_worldScale", &ZoomCamera2D::m_worldScale)
        .Field("m_boundsBottomLeft", &ZoomCamera2D::m_boundsBottomLeft)
        .Field("m_boundsTopRight", &ZoomCamera2D::m_boundsTopRight);
}

void ZoomCamera2D::DeclareActions(engine::ComponentActions<ZoomCamera2D>& actions) {
    actions.Action("QuickLook", &ZoomCamera2D::QuickLook)
        .Action("ObjectZoomIn", &ZoomCamera2D::ObjectZoomIn)
        .Action("CameraShake", &ZoomCamera2D::CameraShake);
}

void ZoomCamera2D::OnCreate() {
    // A camera that fails to claim the slot returns before it looks up its root and camera, so
    // Update and LateUpdate have to check m_duplicate first.
    if (!ClaimSoleInstance(Of(GetWorld()).Instance, *this)) {
        m_duplicate = true;
        return;
    }
    CameraRoot = &RootOf(GetObject());
    _camera = GetComponent<engine::Camera>();
}

void ZoomCamera2D::OnDestroy() {
    engine::Ref<ZoomCamera2D>& live = Of(GetWorld()).Instance;
    // A duplicate being destroyed must not clear the slot of the live camera.
    if (live.Get() == this) {
        live.Reset();
    }
}

void ZoomCamera2D::Update() {
    if (m_duplicate) {
        return;
    }
    // Without a player, target1 keeps the last known position.
    if (const engine::SceneObject* player = PlayerBase.Get()) {
        target1 = player->GetTransform().Position();
    }
    // Emptied every frame, so the follow code starts again from the player alone.
    CameraTarget.clear();
    switch (zoommode) {
    case ZoomMode::Normal:
    case ZoomMode::Wide:
    case ZoomMode::ZoomIn:
        // Position goes first because the size step reads target1, target2 and OutRangeTargetDis,
        // which the position step may update.
        UpdateCameraPosition();
        UpdateOrthographicSize();
        break;
    case ZoomMode::ObjectZoom:
    case ZoomMode::ObjectZoomWide:
        ObjectZoomUpdate();
        break;
    }
}

void ZoomCamera2D::LateUpdate() {
    // After every frame update and timed routine, so that shakes, too, stay inside.
    if (!m_duplicate) {
        KeepInsideBounds();
    }
}

bool ZoomCamera2D::HasBounds() const {
    // Both sides must be positive, so equal corners mean that there are no bounds.
    return m_boundsTopRight.x > m_boundsBottomLeft.x && m_boundsTopRight.y > m_boundsBottomLeft.y;
}

float ZoomCamera2D::LargestSizeInsideBounds() const {
    const engine::Camera* camera = _camera.Get();
    if (camera == nullptr || !HasBounds()) {
        // Infinity lets callers take a plain std::min, which then limits nothing.
        return std::numeric_limits<float>::infinity();
    }
    const engine::Vec2 arena = m_boundsTopRight - m_boundsBottomLeft;
    // The orthographic size is half the view's height, so the width limit is divided by the
    // aspect. An arena 20 wide and 18 high at aspect 2 allows min(9, 5) = 5.
    return std::min(arena.y * 0.5f, arena.x * 0.5f / camera->Aspect());
}

void ZoomCamera2D::KeepInsideBounds() {
    engine::Camera* camera = _camera.Get();
    const engine::Vec2 low = m_boundsBottomLeft;
    const engine::Vec2 high = m_boundsTopRight;
    if (camera == nullptr || !HasBounds()) {
        return;
    }
    // The goal sizes already stop there; this catches a window that changed its shape since.
    camera->m_orthographicSize = std::min(camera->m_orthographicSize, LargestSizeInsideBounds());
    const float halfHeight = camera->m_orthographicSize;
    const float halfWidth = halfHeight * camera->Aspect();
    auto clampAxis = [](float centre, float half, float from, float to) {
        // This case must come first, because std::clamp needs its lower limit not to exceed its
        // upper one. Otherwise, on an axis from -10 to 10 with half extent 4, a centre of 8 is
        // pulled back to 6.
        if (2.0f * half >= to - from) {
            return (from + to) * 0.5f; // the view spans the arena: centred on it
        }
        return std::clamp(centre, from + half, to - half);
    };
    engine::Transform& transform = GetTransform();
    const engine::Vec3 at = transform.Position();
    transform.SetPosition(engine::Vec3{clampAxis(at.x, halfWidth, low.x, high.x),
                                       clampAxis(at.y, halfHeight, low.y, high.y), at.z});
}

void ZoomCamera2D::UpdateCameraPosition() {
    CenterList.clear();
    engine::SceneObject* player = PlayerBase.Get();
    if (player == nullptr) {
        return; // nothing to follow
    }
    const engine::Vec3 p = player->GetTransform().Position();
    engine::Vec2 goal;
    if (targetcameratype == TargetCameraType::Normal) {
        if (CameraTarget.empty()) {
            CameraTarget.emplace_back(player);
        }
        float farthest = 0.0f;
        for (const auto& entry : CameraTarget) {
            const engine::SceneObject* object = entry.Get();
            if (object == nullptr) {
                continue;
            }
            // The midpoint between target1 and the object. For the player itself this is target1,
            // so the goal stays on the player.
            const engine::Vec3 center = target1 + (object->GetTransform().Position() - target1) * 0.5f;
            CenterList.push_back(center);
            const float distance = Distance2D(target1, center);
            // Comparing with >= lets an entry at distance 0 still refresh OutRangeTargetDis.
            if (distance >= farthest) {
                farthest = distance;
                OutRangeTargetDis = distance;
            }
        }
        target2 = target1;
        goal = target1.XY();
        for (const engine::Vec3& center : CenterList) {
            // Each centre pulls the goal halfway towards itself, so later entries weigh more than
            // earlier ones.
            goal = goal + (center.XY() - goal) * 0.5f;
        }
    } else {
        CameraTarget.emplace_back(player);
        goal = p.XY();
    }
    goal.x = std::clamp(goal.x, p.x - kWindow, p.x + kWindow);
    goal.y = std::clamp(goal.y, p.y - kWindow, p.y + kWindow);

    const float dt = GetWorld().GetTime().DeltaTime();
    engine::Transform& transform = GetTransform();
    // The distance to target1 serves as the speed, so the camera slows as it gets close. With
    // CameraMoveSpeed at 3 and a frame of 0.02 s, a distance of 0.5 gives a step of 0.5 * 0.02 * 3
    // = 0.03.
    float speed = Distance2D(transform.Position(), target1);
    if (speed >= 1.0f) {
        speed = MoveTowards(speed, kFollowSpeed, kFollowSpeed * dt);
    }
    // Eases the multiplier towards kFollowSpeed by 2 per second, so a different starting value
    // fades out instead of jumping.
    CameraMoveSpeed = MoveTowards(CameraMoveSpeed, kFollowSpeed, 2.0f * dt);
    transform.SetPosition(
        MoveTowards(transform.Position(), {goal.x, goal.y, kDepth}, speed * dt * CameraMoveSpeed));
}

void ZoomCamera2D::UpdateOrthographicSize() {
    float goal = kNormalSize;
    switch (zoommode) {
    case ZoomMode::Wide:
        goal = MaxZoomSize;
        break;
    case ZoomMode::ZoomIn:
        goal = kZoomInSize;
        break;
    default: {
        const engine::Vec3 d = target1 - target2;
        // Compares the squared length, so points closer than about 0.00001 count as the same.
        const bool same = d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
        goal = same ? kNormalSize : MaxZoomSize * OutRangeTargetDis * 0.5f;
        break;
    }
    }
    AspectFixed(goal, false);
}

void ZoomCamera2D::ObjectZoomUpdate() {
    const engine::SceneObject* target = ZoomTargerObj.Get();
    // With the target gone, this frame moves nothing; from the next Update on, Wide mode follows
    // the player again.
    if (target == nullptr) {
        zoommode = ZoomMode::Wide;
        engine::Log::Info("ZoomTargetObjがなかったのでZoomModeをWideにした");
        return;
    }
    engine::Transform& transform = GetTransform();
    const engine::Vec3 at = target->GetTransform().Position();
    const float dt = GetWorld().GetTime().DeltaTime();
    transform.SetPosition(
        MoveTowards(transform.Position(), {at.x, at.y, transform.Position().z}, kObjectZoomSpeed * dt));
    AspectFixed(zoommode == ZoomMode::ObjectZoomWide ? MaxZoomSize : kObjectZoomSize, false);
}

void ZoomCamera2D::AspectFixed(float SetTargetOrthgraphicSize, bool SetQuick) {
    engine::Camera* camera = _camera.Get();
    const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
    // The height is a divisor below, so a window without height leaves the size alone.
    if (camera == nullptr || screen == nullptr || screen->Height() <= 0) {
        return;
    }
    const float w = static_cast<float>(screen->Width());
    const float h = static_cast<float>(screen->Height());
    const bool landscape = w > h;
    const float z = (landscape ? SetTargetOrthgraphicSize * 0.75f : SetTargetOrthgraphicSize) * m_worldScale;
    const float reference = landscape ? 1.7777778f : 0.5625f;
    // Dividing by the aspect relative to the reference keeps the visible width constant within
    // each orientation. In landscape, a size of 8 at world scale 1 gives z = 6: a 1920x1080 window
    // gets 6, a 2560x1080 one gets 4.5, and both show a half width of about 10.67. The arena limit
    // is applied last.
    const float goal = std::min(z * (1.0f / ((w / h) / reference)), LargestSizeInsideBounds());
    // Once the size is set to the goal, the easing step below has no distance left to cover.
    if (SetQuick) {
        camera->m_orthographicSize = goal;
    }
    // The speed grows with m_worldScale just as the goal does, so a zoom takes about as long at
    // any scale.
    camera->m_orthographicSize = MoveTowards(camera->m_orthographicSize, goal,
                                             kSizeSpeed * m_worldScale * GetWorld().GetTime().DeltaTime());
}

// Jumps at once and keeps the depth; LateUpdate still pulls the view back inside the bounds.
void ZoomCamera2D::QuickLook(engine::SceneObject& obj) {
    engine::Transform& transform = GetTransform();
    const engine::Vec3 at = obj.GetTransform().Position();
    transform.SetPosition(engine::Vec3{at.x, at.y, transform.Position().z});
}

void ZoomCamera2D::ObjectZoomIn(engine::SceneObject& SetTargetObj, bool QuickZoom) {
    ZoomTargerObj = &SetTargetObj;
    zoommode = ZoomMode::ObjectZoom;
    // A quick zoom sets position and size now; otherwise the following Updates ease both towards
    // the object.
    if (QuickZoom) {
        QuickLook(SetTargetObj);
        AspectFixed(kObjectZoomSize, true);
    }
}

void ZoomCamera2D::CameraShake(int32_t count, float size) {
    // The minimum size matters to the coroutine: with size 0 all its candidates would be 0 and its
    // search for a direction would never end.
    if (count > 0 && size >= 0.01f) {
        StartRoutine(CameraShakeCoroutine(count, size));
    }
}

engine::Routine ZoomCamera2D::CameraShakeCoroutine(int32_t count, float size) {
    const std::array<float, 3> candidates{0.0f, size, -size};
    ++ShakeCount;
    if (ShakeCount > kMaxShakes) {
        co_return;
    }
    engine::Random& random = GetWorld().GetRandom();
    float x = 0.0f;
    float y = 0.0f;
    // Draws again while both axes are 0, which would be a shake without movement. The result is
    // one of eight directions, straight or diagonal.
    while (x == 0.0f && y == 0.0f) {
        x = candidates[static_cast<size_t>(random.Range(0, 3))];
        y = candidates[static_cast<size_t>(random.Range(0, 3))];
    }
    for (int32_t i = 0; i < count; ++i) {
        if (engine::SceneObject* root = CameraRoot.Get()) {
            engine::Transform& transform = root->GetTransform();
            // Adds an offset and later subtracts the same one instead of restoring a saved
            // position, so movement of the root in between is kept.
            transform.SetLocalPosition(transform.LocalPosition() + engine::Vec3{x, y, 0.0f});
        }
        // Waiting in real time keeps the shake's pace independent of the game's time scale.
        co_await engine::WaitForSecondsRealtime{kShakeStep};
        // The root is looked up again after the wait, as it may have been destroyed meanwhile.
        if (engine::SceneObject* root = CameraRoot.Get()) {
            engine::Transform& transform = root->GetTransform();
            transform.SetLocalPosition(transform.LocalPosition() - engine::Vec3{x, y, 0.0f});
        }
        co_await engine::WaitForSecondsRealtime{kShakeStep};
        // Shrinks the offset only after it has been taken back, so that each round cancels out. A
        // size of 0.5 runs 0.5, 0.35, 0.245, with each round lasting about 0.06 s.
        x *= 0.7f;
        y *= 0.7f;
    }
    ShakeCount = 0;
}

} // namespace game
