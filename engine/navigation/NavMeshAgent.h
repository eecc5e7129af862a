#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

#include <optional>

namespace engine {

class NavigationSystem;

// Walks its object over the navigation mesh toward its destination, around walls and other agents,
// at m_speed. While enabled the crowd owns the object's position: the object (its Rigidbody2D when it
// has one, through a move that counts contacts) is moved each physics step. An object pushed or placed
// elsewhere by other code is picked up where it now is.
class NavMeshAgent : public Component {
public:
    float m_speed = 3.5f;
    float m_radius = 0.4f;
    float m_acceleration = 40.0f;
    // The agent stops this close to its destination.
    float m_stoppingDistance = 0.0f;

    static void DeclareFields(ComponentFields<NavMeshAgent>& fields);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    // The point it walks to; z is ignored. A point off the mesh is taken to the nearest mesh point.
    void SetDestination(Vec3 destination);
    std::optional<Vec2> Destination() const { return m_destination; }
    // The velocity the path asks for this step, before avoidance and acceleration.
    Vec2 DesiredVelocity() const;
    // The velocity the agent actually moves at.
    Vec2 Velocity() const;
    // Sets the agent's current velocity; path following takes over again from there.
    void SetVelocity(Vec3 velocity);
    // Whether the agent stands on the mesh and walks with the crowd (not while the ground under it is
    // still being built).
    bool IsOnNavMesh() const;

private:
    friend class NavigationSystem;

    // Joins the crowd at the object's position (again, after a rebuild or a move by other code).
    void JoinCrowd();
    // After tiles were built: joins the crowd if it stood off the mesh, and asks again for a
    // destination that was off the mesh.
    void CatchUp();
    void LeaveCrowd();
    void RequestTarget();
    Vec2 ObjectPosition() const;
    // After the crowd's update: moves the object to the agent's new position.
    void Follow();

    NavigationSystem* m_navigation = nullptr;
    int m_crowdIndex = -1;
    std::optional<Vec2> m_destination;
    // The destination was not on the mesh when it was asked for: the agent walks to the nearest point.
    bool m_destinationOffMesh = false;
    Vec2 m_lastPlaced;
};

} // namespace engine
