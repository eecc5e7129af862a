#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class dtCrowd;

namespace engine {

class NavMeshAgent;
class World;

// The world's navigation: a mesh over the arena built from the colliders without a body on layer
// "Wall", and a DetourCrowd that walks the enabled agents over it. Each physics step, after the
// components' own step and before the physics world steps, the mesh follows the walls, the crowd
// advances and every agent moves its object to where the crowd put it.
//
// The mesh follows the walls without stopping a frame: a change of walls (a wall made, removed or
// moved) marks the tiles it touches, and each physics step rebuilds at most kTilesPerStep of them, in
// the order they were marked, on the main thread. The work is counted in tiles, never timed, so a run
// with the same input rebuilds the same tiles at the same steps. A scene's first mesh is built whole
// while the scene loads, so its first agents walk at once; a system made later (first use by an
// agent) builds it tile by tile from that step, and agents wait off the mesh until the ground under
// them is built. A change that leaves the walls' outlines as they were (a trigger, a wall on another
// layer) rebuilds nothing.
//
// The mesh keeps every agent's radius clear of the walls: it is eroded by the largest radius of the
// agents present and of every NavMeshAgent the loaded templates hold (so that enemies still to come
// out of a pool are counted), or by NavMesh::Settings' default when there is none.
class NavigationSystem final : public WorldSystem {
public:
    static constexpr int kMaxAgents = 256;
    // About a millisecond of work per physics step on a desktop core with the default tile size.
    static constexpr int kTilesPerStep = 2;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The world's navigation, made on first use.
    static NavigationSystem& Of(World& world);

    const NavMesh& Mesh() const { return m_mesh; }
    dtCrowd* Crowd() const { return m_crowd.get(); }
    // Takes in any change of walls and rebuilds up to tileBudget of the tiles waiting; returns how many
    // it rebuilt.
    int UpdateMesh(int tileBudget);
    // Whether tiles wait to be rebuilt.
    bool MeshPending() const { return !m_pending.empty(); }
    // Tiles rebuilt since the system was made.
    int64_t TilesBuilt() const { return m_tilesBuilt; }
    int AgentCount() const { return static_cast<int>(m_agents.size()); }

    void MoveBodies(World& world, float step) override;
    void AfterSceneLoad(World& world) override;

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    // Reads the walls when a static collider changed, and marks the tiles whose walls differ.
    void FollowWalls();
    // A new mesh over bounds with every tile waiting, and a new crowd on it.
    void StartMesh(Rect bounds);
    void MarkTilesNear(Rect area);
    // The radius the mesh keeps clear of walls, clamped to the crowd's reach.
    float AgentRadius() const;

    World& m_world;
    NavMesh m_mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    std::vector<NavMeshAgent*> m_agents;
    // The walls the mesh is being built from.
    std::vector<std::vector<Vec2>> m_walls;
    uint64_t m_wallsVersion = ~0ull;
    // Tiles waiting, first marked first; and per tile whether it waits.
    std::deque<NavMesh::Tile> m_pending;
    std::vector<bool> m_marked;
    int64_t m_tilesBuilt = 0;
};

} // namespace engine
