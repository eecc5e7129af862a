#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavMeshAgent;
class World;

// The world's navigation: a mesh over the arena built from the colliders without a body on layer
// "Wall" (at the first physics step after a scene load, and again whenever those walls change), and a
// DetourCrowd that walks the enabled agents over it. Each physics step, after the components' own step
// and before the physics world steps, the crowd advances and every agent moves its object to where the
// crowd put it.
class NavigationSystem final : public WorldSystem {
public:
    static constexpr int kMaxAgents = 256;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The world's navigation, made on first use.
    static NavigationSystem& Of(World& world);

    const NavMesh& Mesh() const { return m_mesh; }
    dtCrowd* Crowd() const { return m_crowd.get(); }
    // Rebuilds the mesh now if the walls changed since it was built.
    void EnsureMesh();

    void MoveBodies(World& world, float step) override;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    World& m_world;
    NavMesh m_mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    std::vector<NavMeshAgent*> m_agents;
    uint64_t m_builtVersion = ~0ull;
};

} // namespace engine
