/*
 * Turns local pose into world pose and back by walking the parent chain on each call, with no
 * world value stored. Rotations add up and scales multiply down the chain, while a point is
 * scaled, rotated and then moved at every level. World setters convert into the parent's space and
 * end in the local setters, which raise the version that shows cached poses stale. For a held
 * root, x and y come from the holder until Release copies them back.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives (0, 1), up to rounding.
Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void Transform::SetLocalRotation(float degrees) {
    m_localRotation = degrees;
    ++m_version;
}

void Transform::SetLocalScale(Vec3 scale) {
    m_localScale = scale;
    ++m_version;
    TellHolder();
}

void Transform::Hold(PositionHolder& holder, uint32_t slot) {
    assert(m_parent == nullptr && (m_holder == nullptr || m_holder == &holder));
    m_holder = &holder;
    m_heldSlot = slot;
}

void Transform::Release() {
    if (m_holder == nullptr) {
        return;
    }
    // Only x and y are fetched, since z stays in m_localPosition even while held.
    const Vec2 held = m_holder->HeldPosition(m_heldSlot);
    m_localPosition.x = held.x;
    m_localPosition.y = held.y;
    // Past every version it showed while held.
    m_version += m_holder->Moves() + 1;
    // Cleared last, because the lines above still read through it. With m_version 5 and 12 moves,
    // the version read 17 while held and reads 18 now.
    m_holder = nullptr;
}

const std::vector<SceneObject*>& Transform::Children() const {
    // One shared empty list lets a childless object return a reference that stays valid.
    static const std::vector<SceneObject*> kNone;
    return m_children ? *m_children : kNone;
}

Transform* Transform::Parent() const {
    return m_parent != nullptr ? &m_parent->GetTransform() : nullptr;
}

// Needs a parent, which Position() checks first. TransformPoint reads the parent's own Position(),
// so the call climbs to the root.
Vec3 Transform::PositionThroughParent() const {
    return Parent()->TransformPoint(m_localPosition);
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() + m_localRotation : m_localRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent != nullptr ? Vec3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

// Angles are not wrapped: 90 under a parent at 30 stores 60, and 10 under it stores -20.
void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    SetLocalRotation(parent != nullptr ? degrees - parent->Rotation() : degrees);
}

Vec2 Transform::Right() const {
    return Rotate({1.0f, 0.0f}, Rotation());
}
Vec2 Transform::Up() const {
    return Rotate({0.0f, 1.0f}, Rotation());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 scale = LossyScale();
    const Vec2 rotated = Rotate({local.x * scale.x, local.y * scale.y}, Rotation());
    const Vec3 origin = Position();
    return {origin.x + rotated.x, origin.y + rotated.y, origin.z + local.z * scale.z};
}

// Undoes TransformPoint in reverse order. With origin (10, 0), rotation 90 and scale 2, world (10,
// 2) becomes (0, 2), then (2, 0), then local (1, 0).
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 origin = Position();
    const Vec3 scale = LossyScale();
    const Vec2 unrotated = Rotate({world.x - origin.x, world.y - origin.y}, -Rotation());
    // An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(world.z - origin.z, scale.z)};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
    return Rotate(local, Rotation());
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    SceneObject* newParent = parent != nullptr ? &parent->GetObject() : nullptr;
    // Parenting to itself or a descendant would close a loop, and the walks up the chain would
    // never end. IsChildOf does not count the object itself, hence the separate test.
    if (newParent == m_parent || (parent != nullptr && (parent == this || parent->IsChildOf(*this)))) {
        return;
    }
    // Only a root's position can be held.
    if (m_holder != nullptr) {
        // Must come before Release, which clears the holder TellHolder needs.
        TellHolder();
        Release();
    }
    // Taken before the links change, as these getters read through the current parent.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    if (m_parent != nullptr) {
        auto& siblings = *m_parent->GetTransform().m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &m_owner));
    }
    m_parent = newParent;
    if (m_parent != nullptr) {
        auto& siblings = m_parent->GetTransform().m_children;
        if (!siblings) {
            siblings = std::make_unique<std::vector<SceneObject*>>();
        }
        siblings->push_back(&m_owner);
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3{1, 1, 1};
        // A zero parent scale keeps the world value as the local one; otherwise world 6 under
        // parent 2 gives 3.
        auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
    }
    ++m_version;
    // Called last, so the owner sees the final links and pose.
    m_owner.OnHierarchyChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = Parent(); t != nullptr; t = t->Parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// A move of any ancestor raises the sum: own 3 and parent 4 give 7, then 8 once the parent moves.
unsigned long long Transform::VersionThroughParents() const {
    unsigned long long version = m_version;
    for (const Transform* t = Parent(); t != nullptr; t = t->Parent()) {
        version += t->OwnVersion();
    }
    return version;
}

} // namespace engine
