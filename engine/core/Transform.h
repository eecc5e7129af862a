#pragma once

#include "engine/core/Vec.h"

#include <memory>
#include <vector>

namespace engine {

class SceneObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene object, relative to its
// parent, with the world forms derived through the parent chain. Owned by its SceneObject, which also
// owns the parent and child links.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return m_owner; }

    Vec3 LocalPosition() const { return m_localPosition; }
    float LocalRotation() const { return m_localRotation; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 position) {
        m_localPosition = position;
        ++m_version;
    }
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 scale);

    // A root's world pose is its local one: tens of thousands of root objects (pooled shots) are read
    // and moved each physics step, so that case is inline.
    Vec3 Position() const { return m_parent == nullptr ? m_localPosition : PositionThroughParent(); }
    float Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetPosition(Vec2 position) {
        if (m_parent == nullptr) {
            SetLocalPosition(Vec3{position, m_localPosition.z});
        } else {
            SetPosition(Vec3{position, Position().z});
        }
    }
    void SetRotation(float degrees);

    // The object's +x axis in world space.
    Vec2 Right() const;
    Vec2 Up() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const;

    Transform* Parent() const;
    const std::vector<SceneObject*>& Children() const;
    // Moves the object under a new parent (or to the root for nullptr), keeping its world pose when
    // keepWorld is set.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

    // Increases whenever this transform or one of its ancestors is moved, so systems can tell whether
    // a cached pose is stale.
    unsigned long long Version() const { return m_parent == nullptr ? m_version : VersionThroughParents(); }

private:
    friend class SceneObject;

    Vec3 PositionThroughParent() const;
    unsigned long long VersionThroughParents() const;

    // What the shot path reads and writes of tens of thousands of shots each physics step (the parent
    // link, the pose and its version) comes first, to share one cache line with the object's layer
    // (see SceneObject).
    SceneObject* m_parent = nullptr;
    Vec3 m_localPosition;
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    unsigned long long m_version = 0;
    SceneObject& m_owner;
    // Made with the first child: most objects (pooled shots) never have one.
    std::unique_ptr<std::vector<SceneObject*>> m_children;
};

} // namespace engine
