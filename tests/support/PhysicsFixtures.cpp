/*
 * Builds walls, arenas and circle bodies for physics tests, and records the contacts their objects
 * receive. Each body or wall is created inactive, given its layer, place and collider, and only
 * then activated, so it enters the simulation complete. The contact callbacks all funnel into one
 * recorder, which writes a line and then runs the optional reaction.
 */
#include "tests/support/PhysicsFixtures.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <stdexcept>

namespace testing_support {

int LayerIndex(engine::World& world, std::string_view layer) {
    const auto found = engine::PhysicsWorld::Of(world).Layers().Find(layer);
    if (!found) {
        // A misspelt layer stops the test here instead of leaving the object on a wrong layer.
        throw std::invalid_argument("no layer named " + std::string(layer));
    }
    return *found;
}

engine::SceneObject& AddWall(engine::World& world, std::string name, engine::Vec2 center, engine::Vec2 size,
                             std::string_view layer) {
    auto& wall = world.CreateObject(std::move(name), nullptr, false);
    wall.SetLayer(LayerIndex(world, layer));
    wall.GetTransform().SetPosition(engine::Vec3{center});
    wall.AddComponent<engine::BoxCollider>().m_size = size;
    wall.SetActive(true);
    return wall;
}

void AddArena(engine::World& world, float halfSize, float thickness, std::string_view layer) {
    // Wall centres sit half a thickness outside the inner edge. With halfSize 10 and thickness 1
    // they lie at 10.5, covering 10 to 11, and each wall is 22 long, so neighbours overlap at the
    // corners and leave no gap.
    const float middle = halfSize + thickness * 0.5f;
    const float length = 2.0f * (halfSize + thickness);
    AddWall(world, "WallTop", {0.0f, middle}, {length, thickness}, layer);
    AddWall(world, "WallBottom", {0.0f, -middle}, {length, thickness}, layer);
    AddWall(world, "WallLeft", {-middle, 0.0f}, {thickness, length}, layer);
    AddWall(world, "WallRight", {middle, 0.0f}, {thickness, length}, layer);
}

engine::SceneObject& AddCircleBody(engine::World& world, std::string name, engine::Vec2 position,
                                   const CircleBodyOptions& options) {
    auto& object = world.CreateObject(std::move(name), nullptr, false);
    object.SetLayer(LayerIndex(world, options.layer));
    object.GetTransform().SetPosition(engine::Vec3{position});
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.m_kinematic = options.kinematic;
    body.m_continuous = options.continuous;
    auto& circle = object.AddComponent<engine::CircleCollider>();
    circle.m_radius = options.radius;
    circle.m_isTrigger = options.trigger;
    circle.m_material.m_bounciness = options.bounciness;
    object.SetActive(true);
    return object;
}

void ContactLog::Record(const char* kind, engine::SceneObject& other) {
    // Either part may be unset: without a list only the reaction runs.
    if (m_lines != nullptr) {
        m_lines->push_back(std::string(kind) + ":" + other.Name());
    }
    if (m_onContact) {
        m_onContact(other);
    }
}

void ContactLog::OnCollisionBegin(const engine::Collision& collision) {
    // Stored before recording, so that the reaction can already read the details of this
    // collision.
    m_lastCollision = collision;
    Record("begin", collision.GetObject());
}

void ContactLog::OnTriggerBegin(engine::Collider& other) {
    Record("trigger", other.GetObject());
}

void ContactLog::OnTriggerStay(engine::Collider& other) {
    Record("stay", other.GetObject());
}

ContactLog& LogContacts(engine::SceneObject& object, std::vector<std::string>& lines) {
    auto& log = object.AddComponent<ContactLog>();
    // The log keeps only the address, so the vector must outlive every contact the object can
    // still receive.
    log.m_lines = &lines;
    return log;
}

long CountLines(const std::vector<std::string>& lines, std::string_view line) {
    return std::count(lines.begin(), lines.end(), line);
}

} // namespace testing_support
