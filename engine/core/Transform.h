#pragma once

#include "engine/core/PositionHolder.h"
#include "engine/core/Vec.h"

#include <memory>
#include <vector>

namespace engine {

class SceneObject;

// Position, rotation about z (degrees, counter-clockwise) and scale of a scene object, relative to its
// parent, with the world forms derived through the parent chain. Owned by its SceneObject, which also
// owns the parent and child links. A root's position may be held by a PositionHolder (see Hold).
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return m_owner; }

    Vec3 LocalPosition() const {
        return m_holder == nullptr ? m_localPosition
                                   : Vec3{m_holder->HeldPosition(m_heldSlot), m_localPosition.z};
    }
    float LocalRotation() const { return m_localRotation; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 position) {
        if (m_holder != nullptr) {
            m_holder->MoveHeld(m_heldSlot, position.XY());
        }
        m_localPosition = position;
        ++m_version;
    }
    void SetLocalRotation(float degrees);
    void SetLocalScale(Vec3 scale);

    // A root's world pose is its local one: tens of thousands of root objects (pooled shots) are read
    // each frame, so that case is inline.
    Vec3 Position() const { return m_parent == nullptr ? LocalPosition() : PositionThroughParent(); }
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
    // a cached pose is stale. A held transform counts every move of its holder.
    unsigned long long Version() const {
        return m_parent == nullptr ? OwnVersion() : VersionThroughParents();
    }

    // From now on the root's x and y live in holder, at slot, until Release (or a new parent, which lets
    // go of them itself and tells the holder). Holding again only moves the slot.
    void Hold(PositionHolder& holder, uint32_t slot);
    // Takes the position back from the holder.
    void Release();
    bool IsHeld() const { return m_holder != nullptr; }

private:
    friend class SceneObject;

    Vec3 PositionThroughParent() const;
    unsigned long long VersionThroughParents() const;
    unsigned long long OwnVersion() const {
        return m_holder == nullptr ? m_version : m_version + m_holder->Moves();
    }
    // The object's scale or layer changed: a holder must look at it again.
    void TellHolder() const {
        if (m_holder != nullptr) {
            m_holder->HeldChanged(m_heldSlot);
        }
    }

    // Read whenever a position is (the renderer reads every shot's each frame), so first.
    SceneObject* m_parent = nullptr;
    PositionHolder* m_holder = nullptr;
    Vec3 m_localPosition;
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    uint32_t m_heldSlot = 0;
    unsigned long long m_version = 0;
    SceneObject& m_owner;
    // Made with the first child: most objects (pooled shots) never have one.
    std::unique_ptr<std::vector<SceneObject*>> m_children;
};

} // namespace engine
