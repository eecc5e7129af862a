#pragma once

#include "engine/core/Vec.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/ColliderHandle.h"
#include "engine/physics/ContactBegin.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider;
class ContactDispatcher;
class ContactRecorder;
class Rigidbody2D;
class ShotPath;
class World;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
};

// The one place that talks to Box2D: one b2World per World, and the shot path (ShotPath) for the
// bodies that only fly. Each physics step (after every component's physics step):
//   1. transforms moved by game code, changed layers and changed scales are pushed to Box2D, and
//      pending moves become velocities;
//   2. the shot path moves its shots against the static colliders and the other bodies;
//   3. Box2D steps;
//   4. body poses are written back to their transforms, fast triggers sweep the way they came;
//   5. the contacts that began are dispatched: Box2D's in the order it reported them, then the shot
//      path's in the order of its shots, then trigger-stay for every overlap still going on. Before
//      each handler both sides must still exist, be active and enabled, so a handler that removes the
//      other side stops the rest of that contact.
// Fixture user data holds an encoded collider handle, never a pointer, so a contact that outlives
// its collider resolves to none.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, made on first use.
    static PhysicsWorld& Of(World& world);

    World& GetWorld() const { return m_world; }
    const LayerTable& Layers() const { return *m_layers; }
    // Bit mask of the named layers; an unknown name is logged and left out.
    uint16_t LayerMask(std::initializer_list<std::string_view> names) const;

    // The closest collider on one of the layers that a ray from origin along direction meets within
    // distance. Triggers are skipped unless asked for; a ray starting inside a shape does not see it.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, uint16_t layerMask,
                                      bool hitTriggers = false) const;
    // Every collider on one of the layers that overlaps a box of size centred at center, turned by
    // angle degrees, in the order Box2D finds them.
    std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, float angle, uint16_t layerMask,
                                      bool hitTriggers = true) const;

    // World-space outlines (convex polygons) of the enabled colliders without a body on the given
    // layers; edge segments give thin quads, circles 12-gons. For navigation meshes.
    std::vector<std::vector<Vec2>> StaticOutlines(uint16_t layerMask) const;
    // Changes whenever a solid collider without a body appears, disappears or changes (triggers without
    // a body, such as pickups, do not count).
    uint64_t StaticVersion() const { return m_staticVersion; }

    void FixedStep(World& world, float step) override;

    // Used by colliders and bodies.
    ShotPath& Shots() { return *m_shots; }
    // True while the step walks the bodies or shots: a body that must join or leave the shot path
    // says so with Reconsider, and does so once the walk is over.
    bool Walking() const;
    void Reconsider(Rigidbody2D& body);
    Collider* Resolve(ColliderHandle handle) const;
    ColliderHandle Register(Collider& collider);
    void Release(ColliderHandle handle);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    b2Body* CreateBody(bool isStatic, Vec2 position, float degrees);
    void DestroyBody(b2Body* body);
    // Called when a static collider's fixtures or pose change.
    void StaticChanged(const Collider& collider);

private:
    void Prefetch(size_t index) const;
    void ChoosePaths();
    void SweepTriggers(Rigidbody2D& body, std::vector<ContactBegin>& begins);

    World& m_world;
    LayerTable m_ownLayers;
    const LayerTable* m_layers = nullptr;
    std::unique_ptr<ContactDispatcher> m_contacts;
    std::unique_ptr<ContactRecorder> m_recorder;
    std::unique_ptr<b2World> m_box2d;
    std::unique_ptr<ShotPath> m_shots;
    bool m_walkingBodies = false;
    std::vector<Rigidbody2D*> m_reconsider;
    std::vector<ContactBegin> m_shotBegins;
    SlotTable<Collider*, Collider> m_colliders;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider*> m_statics;
    uint64_t m_staticVersion = 0;
};

} // namespace engine
