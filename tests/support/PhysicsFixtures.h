#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
class World;
} // namespace engine

namespace testing_support {

// Small physics scenes built in code. Layers are given by name from the world's layer table (the
// game's assets/layers.json in a TestGame; only "Default" in a bare World).
int LayerIndex(engine::World& world, std::string_view layer);

// A static box wall.
engine::SceneObject& AddWall(engine::World& world, std::string name, engine::Vec2 center, engine::Vec2 size,
                             std::string_view layer = "Wall");
// A closed square arena of four walls, inner half-width halfSize, walls thickness wide.
void AddArena(engine::World& world, float halfSize, float thickness, std::string_view layer = "Wall");

struct CircleBodyOptions {
    float radius = 0.25f;
    std::string_view layer = "Default";
    bool trigger = false;
    bool kinematic = false;
    bool continuous = false;
    float bounciness = 0.0f;
};
// An object with a Rigidbody2D and a CircleCollider.
engine::SceneObject& AddCircleBody(engine::World& world, std::string name, engine::Vec2 position,
                                   const CircleBodyOptions& options = {});

// Writes every contact its object receives as "<kind>:<other object's name>" (kind: begin, trigger,
// stay) into a shared list, and runs an optional reaction after recording.
class ContactLog : public engine::Component {
public:
    std::vector<std::string>* m_lines = nullptr;
    std::function<void(engine::SceneObject& other)> m_onContact;
    engine::Collision m_lastCollision;

    void OnCollisionBegin(const engine::Collision& collision) override;
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void Record(const char* kind, engine::SceneObject& other);
};

// Adds a ContactLog to the object that writes into lines.
ContactLog& LogContacts(engine::SceneObject& object, std::vector<std::string>& lines);
// How many of the lines are exactly line.
long CountLines(const std::vector<std::string>& lines, std::string_view line);

} // namespace testing_support
