#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"
#include "engine/physics/ColliderHandle.h"
#include "engine/physics/PhysicsMaterial.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A 2D collision shape on a scene object. It belongs to the nearest Rigidbody2D on its object or a
// parent; without one it has a static body of its own (walls, pickups). Its layer is its object's
// layer, its enabled flag is the component's: a disabled collider, or one on an inactive object, takes
// part in nothing. A trigger reports overlaps (trigger-begin, trigger-stay) but never pushes.
//
// Contacts are dispatched to every component of the object that owns the body (and of the collider's
// own object, when that is another one), after the physics step.
class Collider : public Component {
public:
    bool m_isTrigger = false;
    // Shape position in the object's local space.
    Vec2 m_offset;
    float m_density = 1.0f;
    PhysicsMaterial m_material;

    // The fields every shape shares; each shape type declares them first.
    template <class T> static void DeclareColliderFields(ComponentFields<T>& fields) {
        fields.Field("m_isTrigger", &Collider::m_isTrigger)
            .Field("m_offset", &Collider::m_offset)
            .Field("m_density", &Collider::m_density)
            .Field("m_material", &Collider::m_material);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    // The body this collider moves with, or none for a static collider.
    Rigidbody2D* AttachedRigidbody() const { return m_rigidbody; }
    // The object whose components receive this collider's contacts first: the body's owner.
    SceneObject& BodyObject() const;
    // Rebuilds the shape now (after changing its fields at run time).
    void Refresh();
    // The radius of the one circle this collider is, centred on its object, at the object's world
    // scale; none for every other shape.
    virtual std::optional<float> CentredCircle(Vec2 /*scale*/) const { return std::nullopt; }

protected:
    // Adds the collider's Box2D shapes, given a function that maps a point of the object's local space
    // into the body's space, and the object's scale in world space.
    using PointMap = std::function<Vec2(Vec2)>;
    virtual void BuildShapes(const PointMap& toBody, Vec2 scale,
                             const std::function<void(const b2Shape&)>& add) = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class ShotPath;

    // Where the collider's object sits on its body, for a collider on a child of the body's object.
    struct BodyPose {
        Vec2 offset;
        float rotation = 0.0f;
    };

    PhysicsWorld& Physics() const;
    b2Body* Body() const;
    BodyPose PoseOnBody() const;
    void CreateFixtures();
    void DestroyFixtures();
    // Before each physics step: follows a changed layer, scale or place on the body, and moves a
    // static body after its object.
    void Sync();

    // Ordered so that the small fields fill the gaps: every pooled shot has a collider.
    int32_t m_staticIndex = -1;
    // None until the creation step and after the destruction step.
    ColliderHandle m_handle;
    Rigidbody2D* m_rigidbody = nullptr;
    // The next collider of the same body.
    Collider* m_nextOnBody = nullptr;
    // The collider's own static body when it has no Rigidbody2D.
    b2Body* m_staticBody = nullptr;
    std::vector<b2Fixture*> m_fixtures;
    unsigned long long m_checkedVersion = 0;
    int m_builtLayer = 0;
    Vec2 m_builtScale;
    BodyPose m_builtPose;
    // The shape was built (a degenerate shape builds no fixture but still counts).
    bool m_inWorld = false;
    // Built while its body is on the shot path, which reads the shape from this component: no fixture.
    bool m_shapeOnShotPath = false;
};

} // namespace engine
